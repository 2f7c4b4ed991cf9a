// The parts of the finish menu's win picture, laid out in the scene; nothing reads them.
#pragma once

#include "engine/core/Component.h"

namespace game {

class WinImage final : public engine::Behaviour<WinImage> {
 public:
  engine::Ref<engine::GameObject> cupImage;
  engine::Ref<engine::GameObject> cupRoundBackground;

  void Describe(engine::Fields& f) override;
};

}  // namespace game
