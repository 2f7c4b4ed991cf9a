#include "racer/PlayerBody.h"

#include "core/MainController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void PlayerBody::Describe(engine::Fields& f) { f("crashSound", crashSound); }

void PlayerBody::OnCollisionEnter(const engine::Collision& collision) {
  const auto* body = GetComponent<engine::Rigidbody>();
  if (!body || live_.crashPlayed) return;
  // The velocity it hit with: by the time contacts are delivered the solver has already stopped
  // the fall, so the body's own velocity now would read as resting.
  const float other = collision.rigidbody ? collision.rigidbody->velocity().y : 0.0f;
  const float vertical = collision.relativeVelocity.y + other;
  if (!(vertical < 0)) return;
  live_.crashPlayed = true;
  if (MainController* controller = MainController::mainController())
    controller->AddSound(crashSound, transform().position(), "Master");
}

}  // namespace game
