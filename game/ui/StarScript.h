// One star of the rate-us popup: its rating value and its lit and unlit looks.
#pragma once

#include "engine/core/Component.h"

namespace game {

class StarScript final : public engine::Behaviour<StarScript> {
 public:
  /// The rating this star gives, 1 … 5 in display order; choosing it lights `index` stars.
  int index = 0;
  engine::Ref<engine::GameObject> activeState;
  engine::Ref<engine::GameObject> inactiveState;

  void Describe(engine::Fields& f) override;
  /// Shows exactly one of the two looks.
  void refreshState(bool active);
};

}  // namespace game
