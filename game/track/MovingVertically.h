// Moves its object down or up by a fixed height from where it was placed, and back, forever.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace game {

class MovingVertically final : public engine::Behaviour<MovingVertically> {
 public:
  float moveTime = 1;      ///< seconds of each leg
  bool startUp = false;    ///< placed at the top: goes down first
  bool startDown = false;  ///< placed at the bottom: goes up first; ignored with startUp
  float moveHeight = 0;    ///< world units between the two ends

  void Describe(engine::Fields& f) override;
  /// Remembers the placed height and builds the endless two-leg loop; with neither start flag the
  /// object stays where it is.
  void Start() override;

  /// World y when the motion was set up.
  float defaultY() const { return live_.defaultY; }

 private:
  struct Live {
    float defaultY = 0;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
