/*
 * Compares the racer root's height with that of the previous physics step and pitches the rocket
 * model to match: down, up, or eased back to level. Each step leaves its height and folded pitch
 * in live_ for the next one.
 */
#include "racer/RotationBasedOnGround.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "racer/BodyMover.h"
#include "racer/PlayerControls.h"

namespace game {

void RotationBasedOnGround::Describe(engine::Fields& f) { f("levelResponse", levelResponse); }

void RotationBasedOnGround::Start() {
  if (const auto* mover = GetComponent<BodyMover>()) live_.rocket = mover->rocket;
}

void RotationBasedOnGround::FixedUpdate() {
  engine::GameObject* rocket = live_.rocket.Get();
  if (!rocket) return;
  engine::Transform& model = rocket->transform();
  const float y = transform().position().y;
  const glm::vec3 euler = model.localEulerAngles();
  // Folded so the limits compare correctly: 350 becomes -10.
  const float x = PlayerControls::GetNotAbsoluteRotation(euler.x);
  // A single step's height change decides: at 60 steps a second, faster than 1.2 units a second.
  if (live_.previousY > y + step_) {
    live_.movingDown = true;
    live_.movingUp = false;
    // The limit is tested before stepping, so the pitch can pass it by less than one step: -19
    // goes to -20.5, then stops.
    if (x > -maxXRotation_) model.SetLocalEulerAngles({euler.x - rotationStep_, euler.y, euler.z});
  } else {
    live_.movingDown = false;
    live_.movingUp = live_.previousY < y - step_;
    if (live_.movingUp) {
      if (x < maxXRotation_) model.SetLocalEulerAngles({euler.x + rotationStep_, euler.y, euler.z});
    } else {
      // At 60 steps a second the factor is 5 / 60, so a pitch of 12 eases to 11. Starting from the
      // folded value takes the short way to 0.
      const float level =
          engine::Lerp(live_.previousXRotation, 0, levelResponse * engine::Time::fixedDeltaTime());
      model.SetLocalEulerAngles({level, euler.y, euler.z});
    }
  }
  live_.previousY = y;
  live_.previousXRotation = PlayerControls::GetNotAbsoluteRotation(model.localEulerAngles().x);
}

}  // namespace game
