// Swings the tutorial's hand left and right for ever, showing the drag that steers.
#pragma once

#include "engine/core/Component.h"

namespace game {

/// Moves the anchored position of its own RectTransform.
class TutorialHand final : public engine::Behaviour<TutorialHand> {
 public:
  /// Seconds of each of the four legs of a swing.
  float duration = 1;
  /// The turning points sit at anchored x of -distance and +distance (canvas units).
  float distance = 200;

  void Describe(engine::Fields& f) override;
  void Start() override;
};

}  // namespace game
