// The stage points of the finish menu, with the result of the stage just raced.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
struct Sprite;
}

namespace game {

class WinRaceProgressBar final : public engine::Behaviour<WinRaceProgressBar> {
 public:
  /// The points, first stage first, each with an Image; a shorter list leaves later stages undrawn.
  std::vector<engine::Ref<engine::GameObject>> pointList;
  const engine::Sprite* pointFull = nullptr;
  const engine::Sprite* pointEmpty = nullptr;
  const engine::Sprite* pointLost = nullptr;
  /// The tint that goes with each sprite above.
  glm::vec4 pointFullColor{1};
  glm::vec4 pointEmptyColor{1};
  glm::vec4 pointLostColor{1};

  void Describe(engine::Fields& f) override;
  void Start() override;
  void UpdatePoints();
};

}  // namespace game
