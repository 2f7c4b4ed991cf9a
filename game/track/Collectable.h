// A pickup on the road: the first racer to touch it gains speed, and the pickup is gone.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Collectable final : public engine::Behaviour<Collectable> {
 public:
  /// Speed added to the racer that takes it, by the racer's gain rule (capped at its maxSpeed).
  float speedBonus = 0;

  void Describe(engine::Fields& f) override;
  /// Announces the touch (PickupTouched): a racer, bot or player alike, takes it and uses it up;
  /// anything else (a ragdoll part) leaves it in place.
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
