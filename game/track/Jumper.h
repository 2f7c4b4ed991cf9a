// A jump ramp's trigger zone: the racer's velocity becomes straight up at this speed.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Jumper final : public engine::Behaviour<Jumper> {
 public:
  float jumpPower = 0;  ///< world units per second

  void Describe(engine::Fields& f) override;
};

}  // namespace game
