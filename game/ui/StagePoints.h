// What both stage progress bars draw: one point per stage of the level, each in the look of how that
// stage stands (raced, to come, lost…).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
struct Sprite;
}  // namespace engine

namespace game {

class StagePoints {
 public:
  /// A point's look: its sprite (our sprites are white shapes) and the tint that goes with it.
  struct Look {
    const engine::Sprite* sprite = nullptr;
    glm::vec4 color{1};
  };

  /// Hides every point in the `empty` look, then shows the first `stages` of them, each in the look
  /// `lookOf(stage)` gives, or left empty when it gives none.
  static void Paint(const std::vector<engine::Ref<engine::GameObject>>& points, const Look& empty, int stages,
                    const std::function<std::optional<Look>(int stage)>& lookOf);
};

}  // namespace game
