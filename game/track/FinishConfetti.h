// The finish's confetti: three pairs of particle effects switched on in quick succession, on real
// time, so they fire while the game's time scale is 0 as well.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class FinishConfetti final : public engine::Behaviour<FinishConfetti> {
 public:
  /// The effect objects. Items 0 to 5 fire as the pairs (0, 1), (2, 3), (4, 5); at least six are
  /// needed. Items past the sixth are switched off and stay off.
  std::vector<engine::Ref<engine::GameObject>> particle_objects;

  static constexpr int kPairs = 3;
  static constexpr int kItemsNeeded = 2 * kPairs;
  /// Real seconds between the enabling and the first pair, and between pairs.
  float pairDelay = 0.15f;

  void Describe(engine::Fields& f) override;
  /// Switches every effect off, then schedules the pairs at 0.15, 0.30 and 0.45 s of real time.
  void Start() override;
};

}  // namespace game
