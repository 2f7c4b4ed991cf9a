// Placeholder behaviour: the fields are final; the steering is filled in with the racer simulation.
#include "racer/PlayerControls.h"

#include "engine/core/FieldCodecs.h"
#include "racer/FloatingJoystick.h"

namespace game {

void PlayerControls::Describe(engine::Fields& f) {
  f("sideMoveMultiplier", sideMoveMultiplier)("maxRotationAngle", maxRotationAngle)("playerMaxZRotation", playerMaxZRotation);
  f("rocket", rocket)("playerBody", playerBody)("isBot", isBot)("defaultPath", defaultPath)("joystick", joystick);
  f("rotationSmoothVelocity", rotationSmoothVelocity)("botSideMovementSpeed", botSideMovementSpeed);
}

float PlayerControls::GetNotAbsoluteRotation(float rotation) { return rotation > 180 ? rotation - 360 : rotation; }

void PlayerControls::Start() {}
void PlayerControls::Update() {}
void PlayerControls::FixedUpdate() {}
void PlayerControls::ResetParams() {}
void PlayerControls::OnRespawn() {}
std::vector<glm::vec3> PlayerControls::GetBotPath() const { return defaultPath; }
void PlayerControls::UpdateBotRotation() {}
void PlayerControls::SteerPlayer(float) {}

}  // namespace game
