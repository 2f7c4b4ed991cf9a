// A press on it starts play (only while the stage waits for its start).
#pragma once

#include "engine/core/Component.h"

namespace game {

class StartButton final : public engine::Behaviour<StartButton> {
 public:
  void OnPointerDown(const engine::PointerEventData& event) override;
};

}  // namespace game
