// On the finish (the object tagged "Finish"): the parking spots finishers take in order, and the
// viewpoints of the camera's flight through the finish.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class FinishGates final : public engine::Behaviour<FinishGates> {
 public:
  /// Taken in list order; must hold at least as many spots as racers can finish.
  std::vector<engine::Ref<engine::GameObject>> finishSpots;
  /// The camera's finish flight, in order; at least one.
  std::vector<engine::Ref<engine::GameObject>> cameraPoints;
  /// Index of the next free spot.
  int currentSpot = 0;

  void Describe(engine::Fields& f) override;
};

}  // namespace game
