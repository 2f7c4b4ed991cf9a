/*
 * Sets the racer's heading: the player's from the joystick's horizontal input, a bot's by
 * following a list of points. Each physics step first feeds the smoothed speed ratio to the
 * animators, then steers unless the joystick is missing or the racer has finished. Start sets the
 * yaw limits and gives a bot its path, and OnRespawn draws a path again and restarts it at its
 * first point. Apart from the development keys in Update, which move racers to the finish,
 * positions are only read here.
 */
#include "racer/PlayerControls.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/MainController.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Random.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/LevelPaths.h"

namespace game {

namespace {

// A critically damped follow toward `target`, the way a spring without overshoot settles.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps the division below finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: a smoothing time of 0.1 and a step of 0.02 give x =
  // 0.4 and a decay of about 0.67.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0) == (output > target)) {
    // Landing on the target also zeroes the velocity, so the next call does not carry on past it.
    output = target;
    velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
  }
  return output;
}

// The same for angles, the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The target is restated relative to current: from 350 to 20 it becomes 380, so the angle climbs
  // 30 degrees instead of falling 330. The result may therefore lie outside 0 to 360.
  return SmoothDamp(current, current + engine::DeltaAngle(current, target), velocity, smoothTime, deltaTime);
}

void SetAnimatorFloat(engine::GameObject* object, const char* parameter, float value) {
  if (!object) return;
  if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetFloat(parameter, value);
}

const std::vector<LevelPaths::LevelPathList>* PathsOf(const engine::GameObject* object) {
  const LevelPaths* paths = object ? object->GetComponent<LevelPaths>() : nullptr;
  // Points into the component, so it holds only while that component lives. Null covers both a
  // missing object and a missing component, which lets GetBotPath fall through to its next source.
  return paths ? &paths->levelPaths : nullptr;
}

}  // namespace

void PlayerControls::Describe(engine::Fields& f) {
  f("sideMoveMultiplier", sideMoveMultiplier)("maxRotationAngle", maxRotationAngle)("playerMaxZRotation",
                                                                                    playerMaxZRotation);
  f("rocket", rocket)("playerBody", playerBody)("isBot", isBot)("defaultPath", defaultPath)("joystick",
                                                                                            joystick);
  f("rotationSmoothVelocity", rotationSmoothVelocity)("botSideMovementSpeed", botSideMovementSpeed);
  f("bankSmoothTime", bankSmoothTime)("bankPerYaw", bankPerYaw)("speedingResponse", speedingResponse);
  f("finishApproach", finishApproach);
}

float PlayerControls::GetNotAbsoluteRotation(float rotation) {
  // Maps a 0 to 360 reading to a signed angle, 350 to -10, so that limits on both sides of zero
  // can be applied. It wraps once and leaves values below -180 as they are.
  return rotation > 180 ? rotation - 360 : rotation;
}

void PlayerControls::Start() {
  // The limits are copied once here; changing maxRotationAngle later does not move them.
  live_.playerMaxLeftRotation = -maxRotationAngle;
  live_.playerMaxRightRotation = maxRotationAngle;
  ResetParams();
}

void PlayerControls::Update() {
  if (isBot) return;
  const bool toFinish = engine::Input::GetDevKeyDown(engine::Key::F);
  const bool botsToFinish = engine::Input::GetDevKeyDown(engine::Key::G);
  if (!toFinish && !botsToFinish) return;
  const engine::GameObject* finish = engine::FindWithTag("Finish");
  if (!finish) return;
  const glm::vec3 approach = finish->transform().position() + finishApproach;
  if (toFinish) transform().SetPosition(approach);
  if (!botsToFinish) return;
  const MainController* controller = MainController::mainController();
  if (!controller) return;
  // A copy: nothing here changes the list, but the racers are read as they are now.
  const auto racers = controller->unfinishedList;
  for (const auto& ref : racers) {
    engine::GameObject* racer = ref.Get();
    const auto* controls = racer ? racer->GetComponent<PlayerControls>() : nullptr;
    if (!controls || !controls->isBot) continue;
    const float r = engine::Random::Range(-2.0f, 2.0f);
    // Spreads the bots up to 2 units to either side along x, so they do not all land on one point.
    racer->transform().SetPosition(approach + glm::vec3(-1, 0, 0) * r);
  }
}

void PlayerControls::FixedUpdate() {
  const auto* mover = GetComponent<BodyMover>();
  const float ratio = mover && mover->defaultSpeed != 0 ? mover->speed / mover->defaultSpeed : 0;
  // Closes a share of the gap each step: a response of 5 with a 0.02 s step closes a tenth. This
  // runs before the early return below, so the animators still follow the speed after the finish.
  live_.speedingOld =
      engine::Lerp(live_.speedingOld, ratio, speedingResponse * engine::Time::fixedDeltaTime());
  SetAnimatorFloat(playerBody.Get(), "Speeding", live_.speedingOld);
  SetAnimatorFloat(rocket.Get(), "Speeding", live_.speedingOld);

  // Bots too: a racer without the scene's joystick neither steers nor follows its path.
  const FloatingJoystick* control = joystick.Get();
  if (!control || (mover && mover->finished)) return;
  const float h = control->Horizontal();
  if (isBot) {
    UpdateBotRotation();
    return;
  }
  SteerPlayer(h);
}

void PlayerControls::SteerPlayer(float h) {
  const float m = sideMoveMultiplier;
  const float dt = engine::Time::fixedDeltaTime();
  const glm::vec3 euler = transform().localEulerAngles();

  // The rocket banks against the turn, five times the yaw change, smoothed.
  live_.newRotationZ = GetNotAbsoluteRotation(euler.z + h * m * bankPerYaw);
  // The bank target starts from the racer's own roll, not the model's, so it does not build up
  // from step to step; with no input the model eases back to the racer's roll.
  live_.newRotationZ = std::clamp(live_.newRotationZ, -playerMaxZRotation, playerMaxZRotation);
  if (engine::GameObject* model = rocket.Get()) {
    const glm::vec3 local = model->transform().localEulerAngles();
    const float roll =
        SmoothDampAngle(local.z, live_.newRotationZ, rotationSmoothVelocity, bankSmoothTime, dt);
    model->transform().SetLocalEulerAngles({local.x, local.y, roll});
  }

  // Yaw does accumulate, by h * m degrees per physics step: an input of 0.5 with a multiplier of 2
  // adds 1 degree. It is not scaled by the step's duration, and KeySteering relies on that when it
  // converts a turn into an input. Wrapping must come before the clamp, or a yaw read as 350 would
  // jump to the right limit instead of counting as -10.
  live_.newRotationY = GetNotAbsoluteRotation(euler.y + h * m);
  live_.newRotationY =
      std::clamp(live_.newRotationY, live_.playerMaxLeftRotation, live_.playerMaxRightRotation);
  // Gives -1 at the left limit and 1 at the right, so maxRotationAngle must not be zero.
  SetAnimatorFloat(playerBody.Get(), "Leaning", live_.newRotationY / maxRotationAngle);
  // The x and z components of the rotation read as degrees: nothing for a racer turned about y only.
  const glm::quat rotation = transform().rotation();
  const glm::quat turned = engine::EulerToQuat({rotation.x, live_.newRotationY, rotation.z});
  if (auto* body = GetComponent<engine::Rigidbody>())
    body->MoveRotation(turned);
  else
    transform().SetRotation(turned);
}

void PlayerControls::UpdateBotRotation() {
  const auto* mover = GetComponent<BodyMover>();
  // A bot that is not moving is held to its start spot's facing and does not advance along its
  // path.
  if (mover && !mover->moving) {
    if (mover->spawnPoint) transform().SetRotation(mover->spawnPoint->transform().rotation());
    return;
  }
  const auto& path = live_.botPath;
  // An empty or one-point path gives no direction to follow.
  if (path.size() < 2) return;
  const glm::vec3 position = transform().position();
  // Advances at most one point per step and stays on the last. With points at z 0, 10 and 20, a
  // bot at 12 aiming at the first needs two steps to reach the third.
  if (position.z > live_.currentPoint.z && live_.currentPointIndex < int(path.size()) - 1) {
    live_.currentPointIndex += 1;
    live_.currentPoint = path[size_t(live_.currentPointIndex)];
  }
  // Steers only towards a point still ahead, so the direction's z is positive and normalizing
  // never meets a zero vector. Past the last point the bot keeps its heading.
  if (position.z < live_.currentPoint.z) {
    const glm::vec3 direction(live_.currentPoint.x - position.x, 0, live_.currentPoint.z - position.z);
    const glm::quat wanted = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
    const float t = engine::Clamp01(engine::Time::fixedDeltaTime() * botSideMovementSpeed);
    transform().SetRotation(glm::slerp(transform().rotation(), wanted, t));
  }
}

void PlayerControls::ResetParams() {
  if (!isBot) return;
  // The draw is random, so a respawned bot may get a different path. An empty one leaves
  // currentPoint as it was, which UpdateBotRotation never reads because it returns on short paths.
  live_.botPath = GetBotPath();
  live_.currentPointIndex = 0;
  if (!live_.botPath.empty()) live_.currentPoint = live_.botPath.front();
}

void PlayerControls::OnRespawn() { ResetParams(); }

std::vector<glm::vec3> PlayerControls::GetBotPath() const {
  const MainController* controller = MainController::mainController();
  const auto* entries = PathsOf(controller ? controller->stageTrack() : nullptr);
  // The stage track's paths come first, then the racer's own, then defaultPath. The fallback looks
  // at the list of entries only: a drawn entry whose path is empty is returned as it is.
  if (!entries || entries->empty()) entries = PathsOf(&gameObject());
  if (!entries || entries->empty()) return defaultPath;
  // Every entry counts, whatever its level.
  const int index = engine::Random::Range(0, int(entries->size()));
  return (*entries)[size_t(index)].path;
}

}  // namespace game
