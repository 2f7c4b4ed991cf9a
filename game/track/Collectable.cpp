#include "track/Collectable.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "racer/BodyMover.h"

namespace game {

void Collectable::Describe(engine::Fields& f) { f("speedBonus", speedBonus); }

void Collectable::OnTriggerEnter(engine::Collider& other) {
  auto* mover = other.gameObject().GetComponent<BodyMover>();
  if (!mover) return;
  mover->AddSpeed(speedBonus);
  mover->PlayPickupSound();
  // Once its destroy is queued the physics delivers it no further contacts, so a second racer
  // touching it in the same step gets nothing.
  engine::Destroy(gameObject());
}

}  // namespace game
