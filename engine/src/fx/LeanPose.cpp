/*
 * Tilts and shakes an object around a stored rest pose, driven by two animator parameters.
 * OnEnable saves the rest pose and registers a hook with the nearest Animator at or above the
 * object, which then calls Pose with its scaled frame time. OnDisable takes the hook out again, so
 * the captured this is not called while disabled.
 */
#include "engine/fx/LeanPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/fx/Animator.h"

namespace engine {

void LeanPose::OnEnable() {
  // Taken on the first enable only: later the transform may still hold a leaned pose, which would
  // otherwise become the new rest.
  if (!live_.hasRest) {
    live_.hasRest = true;
    live_.restPosition = transform().localPosition();
    live_.restRotation = transform().localRotation();
  }
  Animator* animator = gameObject().GetComponentInParent<Animator>();
  if (!animator) {
    LogWarning("LeanPose on \"", gameObject().name, "\" has no Animator on it or above it");
    return;
  }
  live_.animator = animator;
  live_.hookId = animator->AddPoseHook([this](Animator& a, float dt) { Pose(a, dt); });
}

void LeanPose::OnDisable() {
  if (Animator* animator = live_.animator.Get()) animator->RemovePoseHook(live_.hookId);
  live_.animator = nullptr;
  live_.hookId = 0;
}

void LeanPose::Pose(Animator& animator, float deltaTime) {
  const float leanTarget = std::clamp(animator.GetFloat(leanParameter), -1.0f, 1.0f) * maxLeanAngle;
  // Exponential approach: frame-rate independent and never overshoots.
  const float follow = 1.0f - std::exp(-std::max(0.0f, leanResponse) * std::max(0.0f, deltaTime));
  // With a response of 10 and a step of 0.1, follow is 1 - e^-1, so about 63% of the remaining gap
  // closes.
  live_.lean += (leanTarget - live_.lean) * follow;

  const float speeding = std::clamp(animator.GetFloat(speedParameter), 0.0f, 1.0f);
  // Wrapping keeps the float precise. The factors 2.31, 1.73 and 3.17 times 1000 turns are whole
  // turns, so the sines run on without a jump.
  live_.phase = std::fmod(live_.phase + deltaTime * shakeFrequency * 6.2831853f, 6.2831853f * 1000.0f);
  // Sums of incommensurate sines: a jitter that never visibly repeats and needs no random numbers.
  const float a = std::sin(live_.phase) * 0.6f + std::sin(live_.phase * 2.31f + 1.3f) * 0.4f;
  const float b = std::sin(live_.phase * 1.73f + 0.7f) * 0.6f + std::sin(live_.phase * 3.17f + 2.1f) * 0.4f;
  const glm::vec3 jitter = glm::vec3(a, b, 0) * (shakeDistance * speeding);
  const float jitterRoll = a * shakeAngle * speeding;
  const float jitterPitch = b * shakeAngle * speeding;

  // Positive lean rolls right: about the forward axis, clockwise as seen from behind.
  const glm::quat roll = glm::angleAxis(glm::radians(-(live_.lean + jitterRoll)), glm::vec3(0, 0, 1));
  const glm::quat pitch = glm::angleAxis(glm::radians(jitterPitch), glm::vec3(1, 0, 0));
  // Built from the rest pose, not the current one, so lean and jitter do not pile up from frame to
  // frame.
  transform().SetLocalRotation(live_.restRotation * roll * pitch);
  transform().SetLocalPosition(live_.restPosition + live_.restRotation * jitter);
}

void LeanPose::Describe(Fields& f) {
  f("leanParameter", leanParameter)("speedParameter", speedParameter)("maxLeanAngle", maxLeanAngle);
  f("leanResponse", leanResponse)("shakeDistance", shakeDistance)("shakeAngle", shakeAngle)("shakeFrequency",
                                                                                            shakeFrequency);
}

}  // namespace engine
