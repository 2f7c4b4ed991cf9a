// The level number shown before and during the race: "LEVEL " and the 1-based level.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class RaceCount final : public engine::Behaviour<RaceCount> {
 public:
  engine::Ref<engine::Text> levelCountText;

  void Describe(engine::Fields& f) override;
  void UpdateText();
};

}  // namespace game
