/*
 * Reports trigger contacts as PickupTouched events; the collider is not filtered here, so handlers
 * must decide whether it counts.
 */
#include "track/Collectable.h"

#include "core/RaceEvents.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void Collectable::Describe(engine::Fields& f) { f("speedBonus", speedBonus); }

void Collectable::OnTriggerEnter(engine::Collider& other) {
  RaceEvents::Announce(PickupTouched{gameObject(), other.gameObject(), speedBonus});
}

}  // namespace game
