// Tells the run's graphics quality when a race of "Main" starts and ends, and hands it every frame.
#pragma once

#include "engine/core/Component.h"

namespace game {

/// On an object of "Main". Applies the graphics choice when the stage starts up; auto watches the
/// frames from the end of the countdown (RaceStarting) until the player's racer finishes or is
/// beaten, or the stage is left.
class GraphicsTierWatch final : public engine::Behaviour<GraphicsTierWatch> {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
