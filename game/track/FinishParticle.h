// A trigger zone at the finish whose celebration is switched on when the player's racer enters it
// in first place.
#pragma once

#include "engine/core/Component.h"

namespace game {

class FinishParticle final : public engine::Behaviour<FinishParticle> {
 public:
  engine::Ref<engine::GameObject> particles;

  void Describe(engine::Fields& f) override;
};

}  // namespace game
