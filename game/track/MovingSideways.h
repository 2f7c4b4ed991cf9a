// Moves its object back and forth between two world x coordinates, forever.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MovingSideways final : public engine::Behaviour<MovingSideways> {
 public:
  float maxMoveLeft = 0;    ///< world x of the left end (absolute)
  float maxMoveRight = 0;   ///< world x of the right end (absolute)
  float moveTime = 1;       ///< seconds of each leg
  bool startLeft = false;   ///< placed at the left end: goes right first
  bool startRight = false;  ///< placed at the right end: goes left first; ignored with startLeft

  void Describe(engine::Fields& f) override;
  /// Builds the endless two-leg loop; with neither start flag the object stays where it is.
  void Start() override;
};

}  // namespace game
