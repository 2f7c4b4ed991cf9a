/*
 * Moves the race camera by letting several writers of its transform take turns. Race events pick
 * the watched object, start pull-backs and remember a view. While `follow` is true each physics
 * step first adjusts `offset` and then chases the target with it. The respawn glide is a tween
 * that turns `follow` off and restores it on completion, and the finish flight is a path tween
 * during which lookAtPlayer blocks the chase and turns the camera in LateUpdate. Awake has to run
 * first, since the pull-back and the chase measure against the defaults it takes.
 */
#include "camera/CameraFollow.h"

#include <algorithm>

#include "core/RaceEvents.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "racer/BodyMover.h"
#include "racer/RacerTrace.h"
#include "track/FinishGates.h"

namespace game {

CameraFollow* CameraFollow::Main() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->GetComponent<CameraFollow>() : nullptr;
}

void CameraFollow::Describe(engine::Fields& f) {
  f("offset", offset)("followSideways", followSideways)("followVertically", followVertically);
  f("offsetBoostSpeed", offsetBoostSpeed)("offsetMax", offsetMax)("player", player)("startFieldOfView",
                                                                                    startFieldOfView);
  f("follow", follow);
  f("narrowSeconds", narrowSeconds)("glideSeconds", glideSeconds)("finishFlightSeconds", finishFlightSeconds);
  f("finalTurnSeconds", finalTurnSeconds)("chaseResponse", chaseResponse)("lookResponse", lookResponse);
  f("mostLagShare", mostLagShare);
  f("startHeightFactor", startHeightFactor)("startDistanceFactor", startDistanceFactor);
  f("flightResolution", flightResolution);
}

void CameraFollow::Awake() {
  // Taken before the listeners are added, because boosts and StartPosition change `offset` and
  // PullBack needs the untouched value to return to. Without a Camera component the default field
  // of view stays at 60.
  live_.defaultOffset = offset;
  live_.defaultRotation = transform().rotation();
  if (auto* camera = GetComponent<engine::Camera>()) live_.defaultFieldOfView = camera->fieldOfView;
  ListenToTheRace();
}

// Main() is asked at each event, not once in Awake, so a follow camera reacts only while it sits
// on the current main camera.
bool CameraFollow::Watches(const engine::GameObject& racer) const {
  return Main() == this && !RacerTrace::IsBot(racer);
}

void CameraFollow::ListenToTheRace() {
  RaceEvents::Listen<StageStartingUp>(*this, [this](const StageStartingUp&) {
    if (Main() == this) SetStartFieldOfView();
  });
  RaceEvents::Listen<RacerReleased>(*this, [this](const RacerReleased& released) {
    if (Watches(released.racer)) SetStartingPos(released.racer.transform().position());
  });
  RaceEvents::Listen<RacerBoosted>(*this, [this](const RacerBoosted& boosted) {
    if (Watches(boosted.racer)) BoostOffset();
  });
  RaceEvents::Listen<RacerJumped>(*this, [this](const RacerJumped& jumped) {
    if (Watches(jumped.racer)) BoostOffset();
  });
  // The ragdoll is watched while it flies; the respawn glides back and gives the racer back.
  RaceEvents::Listen<RacerCrashed>(*this, [this](const RacerCrashed& crash) {
    if (crash.ragdoll && Watches(crash.racer)) player = crash.ragdoll;
  });
  RaceEvents::Listen<RespawnStarted>(*this, [this](const RespawnStarted& respawn) {
    if (!Watches(respawn.racer)) return;
    // The order matters: the view and the glide's racer and spot must be set before
    // MoveToStartingPos starts the tween, because GlideTo reads them on each step.
    SetStartingPos(respawn.spot);
    live_.glideRacer = &respawn.racer;
    live_.glideSpot = respawn.spot;
    MoveToStartingPos();
  });
  RaceEvents::Listen<RacerRespawned>(*this, [this](const RacerRespawned& respawned) {
    if (!Watches(respawned.racer)) return;
    player = &respawned.racer;
    follow = true;
  });
  RaceEvents::Listen<RacerFinished>(*this, [this](const RacerFinished& finished) {
    if (finished.bot || !finished.finish || Main() != this) return;
    if (const auto* gates = finished.finish->GetComponent<FinishGates>()) MoveTo(gates->cameraPoints);
  });
}

void CameraFollow::FixedUpdate() {
  if (!follow) return;
  // The pull-back comes first so that the chase already uses this step's offset.
  PullBack();
  Chase();
}

void CameraFollow::PullBack() {
  const float s = offsetBoostSpeed;
  const glm::vec3& rest = live_.defaultOffset;
  // Height only ever comes down here: a raised height drifts back to the default.
  if (offset.y > rest.y) offset.y -= s;
  // Example with a default z of 10, offsetMax 4 and a speed of 0.5: offset.z climbs from 10 to 14
  // in eight steps, the ninth step only switches to the return, and then it falls by 0.5 a step to
  // 10. The speed is per physics step, not per second, so a different step length changes the
  // pace. If the distance is no multiple of the speed, the last step overshoots by less than one
  // step.
  if (live_.offsetStart && offset.z < offsetMax + rest.z) {
    offset.z += s;
  } else if (offset.z >= offsetMax && live_.offsetStart) {
    live_.offsetStart = false;
    live_.offsetReturn = true;
  } else if (live_.offsetReturn && offset.z > rest.z) {
    offset.z -= s;
  }
}

void CameraFollow::Chase() {
  engine::GameObject* target = player.Get();
  if (live_.lookAtPlayer || !target) return;
  // A ragdoll has no BodyMover: the camera holds still while it flies.
  const auto* mover = target->GetComponent<BodyMover>();
  if (!mover || mover->finished) return;
  // Set again each step, so a turn left by something else does not survive into the chase.
  transform().SetRotation(live_.defaultRotation);
  const glm::vec3 followed = target->transform().position();
  const glm::vec3 here = transform().position();
  const float sx = followSideways ? followed.x : here.x;
  const float sy = followVertically ? followed.y : here.y;
  const glm::vec3 wanted(sx, sy + offset.y, followed.z - offset.z);
  // Covers a share of the remaining gap: a response of 8 and a step of 0.02 s close 16 percent of
  // it per step.
  glm::vec3 next = engine::Lerp(here, wanted, chaseResponse * engine::Time::fixedDeltaTime());
  // Sideways the chase is exact; height and distance are smoothed, but a racer boosted far ahead
  // does not leave the camera behind: it shrank to a small figure at the top of the screen.
  next.x = wanted.x;
  // With the racer at z 100, offset.z 10 and a share of 1, the target is 90 and the camera is
  // never left behind 80. The inner max keeps a negative offset from putting this limit ahead of
  // the target.
  next.z = std::max(next.z, wanted.z - mostLagShare * std::max(0.0f, offset.z));
  transform().SetPosition(next);
}

void CameraFollow::LateUpdate() {
  if (player && live_.lookAtPlayer) RotateToPlayer();
}

void CameraFollow::SetStartingPos(const glm::vec3& startingPos) {
  live_.startingPosition = {startingPos.x, startingPos.y + offset.y, startingPos.z - offset.z};
}

void CameraFollow::MoveToStartingPos() {
  follow = false;
  // The start is stored once and GlideTo blends from it; blending from the moving camera would
  // compound the easing.
  live_.glideFrom = transform().position();
  // The tween takes its start value from this field, so a 1 left by an earlier glide would leave
  // nothing to animate.
  live_.glide = 0;
  engine::Tweens::Float(
      *this, [this] { return live_.glide; }, [this](float progress) { GlideTo(progress); }, 1, glideSeconds)
      .SetEase(engine::Ease::OutCubic)
      .OnComplete([this] {
        live_.glideRacer = nullptr;
        follow = true;
      });
}

void CameraFollow::GlideTo(float progress) {
  live_.glide = progress;
  // The racer is given back and sets off before the glide is over: the view goes with it.
  const engine::GameObject* racer = live_.glideRacer.Get();
  // If the spot was at z 50 and the racer is now at z 53, the destination shifts by 3. With no
  // racer the shift is zero and the glide ends at the remembered view.
  const glm::vec3 moved = racer ? racer->transform().position() - live_.glideSpot : glm::vec3(0);
  transform().SetPosition(engine::Lerp(live_.glideFrom, live_.startingPosition + moved, progress));
}

void CameraFollow::SetStartFieldOfView() {
  if (auto* camera = GetComponent<engine::Camera>()) camera->fieldOfView = startFieldOfView;
}

void CameraFollow::DecreaseFieldOfView() {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  // Starts from the current field of view, so the narrowing does not jump if the view is not at
  // its widest.
  engine::Tweens::Float(
      *this, [camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; },
      live_.defaultFieldOfView, narrowSeconds)
      .SetEase(engine::Ease::InOutSine);
}

void CameraFollow::StartPosition() {
  follow = false;
  // With the default factors, offsets of y 2 and z 10 become 3 and 17; a second call multiplies
  // those again.
  offset.y *= startHeightFactor;
  offset.z *= startDistanceFactor;
  if (engine::GameObject* target = player.Get()) {
    const glm::vec3 p = target->transform().position();
    transform().SetPosition({p.x, p.y + offset.y, p.z - offset.z});
  }
  transform().SetRotation(live_.defaultRotation);
}

void CameraFollow::StartFollowing() {
  // Also brings back offsets widened by StartPosition: a z of 17 with default 10 and offsetMax 4
  // is already past 14, so PullBack goes straight to the return.
  live_.offsetStart = true;
  follow = true;
}

void CameraFollow::BoostOffset() {
  // A boost during the return turns it around where it stands, so the distance does not jump.
  live_.offsetReturn = false;
  live_.offsetStart = true;
}

void CameraFollow::MoveTo(const std::vector<engine::Ref<engine::GameObject>>& cameraPoints) {
  std::vector<glm::vec3> positions;
  for (const auto& point : cameraPoints)
    if (const engine::GameObject* object = point.Get()) positions.push_back(object->transform().position());
  // Left before lookAtPlayer is set: only the path's waypoint callback clears that flag, so
  // without a path the chase would stay blocked.
  if (positions.empty()) {
    engine::LogWarning("CameraFollow::MoveTo: no camera point to fly through; the camera stays");
    return;
  }
  live_.lookAtPlayer = true;
  const int last = int(cameraPoints.size()) - 1;
  // Copied into the callback, which runs after MoveTo has returned and must not depend on the
  // caller's list.
  const engine::Ref<engine::GameObject> finalPoint = cameraPoints.back();
  // The flight starts where the camera is: when that is not the first point it is an extra
  // waypoint 0, so the final turn begins as the camera passes the next-to-last point.
  engine::Tweens::Path(transform(), positions, finishFlightSeconds)
      .SetPathResolution(flightResolution)
      .OnWaypoint([this, last, finalPoint](int index) {
        if (index != last) return;
        live_.lookAtPlayer = false;
        if (const engine::GameObject* point = finalPoint.Get())
          engine::Tweens::LocalRotate(transform(), point->transform().localEulerAngles(), finalTurnSeconds);
      });
}

void CameraFollow::RotateToPlayer() {
  const engine::GameObject* target = player.Get();
  if (!target) return;
  const glm::vec3 direction = target->transform().position() - transform().position();
  // A camera sitting on its target has no direction, and normalizing a zero vector would give NaNs
  // in the rotation.
  if (glm::length(direction) < 1e-6f) return;
  const glm::quat wanted = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
  // At a response of 12 and 60 frames a second this turns a fifth of the way per frame. The clamp
  // stops frames longer than 1/12 s from turning past the target.
  const float t = engine::Clamp01(lookResponse * engine::Time::deltaTime());
  transform().SetRotation(glm::slerp(transform().rotation(), wanted, t));
}

}  // namespace game
