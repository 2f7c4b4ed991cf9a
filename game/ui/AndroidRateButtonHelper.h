// The rate button's enabled and disabled looks.
#pragma once

#include "engine/core/Component.h"

namespace game {

class AndroidRateButtonHelper final : public engine::Behaviour<AndroidRateButtonHelper> {
 public:
  /// Shown once a star has been chosen.
  engine::Ref<engine::GameObject> activeState;
  engine::Ref<engine::GameObject> inactiveState;

  void Describe(engine::Fields& f) override;
  /// Shows exactly one of the two looks.
  void refreshState(bool active);
};

}  // namespace game
