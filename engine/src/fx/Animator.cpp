/*
 * Keeps named float parameters in a list searched in order, and on each LateUpdate runs the pose
 * hooks in the order they were added. A hook gets the animator itself, to read parameters from,
 * and the frame time scaled by speed. The posing_ flag locks the hook list while it is being
 * walked.
 */
#include "engine/fx/Animator.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Hooks are left out of the copy, because their callbacks and ids were registered with the source
// animator.
Animator::Animator(const Animator& other)
    : Behaviour<Animator>(other), speed(other.speed), parameters_(other.parameters_) {}

void Animator::SetFloat(const std::string& name, float value) {
  for (auto& [key, current] : parameters_)
    if (key == name) {
      current = value;
      return;
    }
  parameters_.emplace_back(name, value);
}

float Animator::GetFloat(const std::string& name) const {
  for (const auto& [key, value] : parameters_)
    if (key == name) return value;
  return 0.0f;
}

bool Animator::HasParameter(const std::string& name) const {
  return std::any_of(parameters_.begin(), parameters_.end(), [&](const auto& p) { return p.first == name; });
}

int Animator::AddPoseHook(PoseHook hook) {
  // Growing hooks_ here could move its elements while ApplyPose is iterating over them.
  if (posing_) {
    LogError("Animator: a pose hook may not add hooks; add it in OnEnable instead");
    return 0;
  }
  const int id = nextHookId_++;
  hooks_.emplace_back(id, std::move(hook));
  return id;
}

void Animator::RemovePoseHook(int id) {
  if (posing_) {
    LogError("Animator: a pose hook may not remove hooks; remove it in OnDisable instead");
    return;
  }
  std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

void Animator::ApplyPose(float deltaTime) {
  posing_ = true;
  for (auto& [id, hook] : hooks_) hook(*this, deltaTime * speed);
  posing_ = false;
}

void Animator::LateUpdate() { ApplyPose(Time::deltaTime()); }

void Animator::Describe(Fields& f) { f("speed", speed); }

}  // namespace engine
