// One point per stage of the level, shown before and during the race: the stages survived, the
// one about to be raced and those still to come.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
struct Sprite;
}

namespace game {

class RaceProgressBar final : public engine::Behaviour<RaceProgressBar> {
 public:
  /// The points, first stage first; each carries an Image. At least as many as a level has stages.
  std::vector<engine::Ref<engine::GameObject>> pointList;
  const engine::Sprite* pointFull = nullptr;
  const engine::Sprite* pointEmpty = nullptr;
  const engine::Sprite* pointCurrent = nullptr;
  /// Our sprites are white shapes tinted by the image: the tint that goes with each sprite above.
  glm::vec4 pointFullColor{1};
  glm::vec4 pointEmptyColor{1};
  glm::vec4 pointCurrentColor{1};

  void Describe(engine::Fields& f) override;
  /// Repaints once more before the first frame, as the menu's own call does.
  void Start() override;
  void UpdatePoints();
};

}  // namespace game
