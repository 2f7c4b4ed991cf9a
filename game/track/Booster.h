// A speed pad's trigger zone: a one-time boost on entry, or a zone that adds speed while inside.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Booster final : public engine::Behaviour<Booster> {
 public:
  float boostDuration = 0;  ///< instant boost: seconds held before the speed returns to cruise
  float boostSpeed = 0;     ///< instant boost: speed added at once, capped at the racer's maxSpeed
  bool instantBoost = false;
  float permanentBoostStrength = 0;  ///< zone: speed added every frame inside, below maxSpeed

  void Describe(engine::Fields& f) override;
};

}  // namespace game
