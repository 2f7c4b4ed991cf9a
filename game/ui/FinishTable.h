// The block of the finish menu that repeats the stage, draws its points with the result of the
// stage just raced, and shows the win or the lose picture.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class FinishTable final : public engine::Behaviour<FinishTable> {
 public:
  engine::Ref<engine::Text> stagesText;
  /// Carries the WinRaceProgressBar.
  engine::Ref<engine::GameObject> WinRaceProgressBar;
  engine::Ref<engine::GameObject> winImage;
  engine::Ref<engine::GameObject> loseImage;

  void Describe(engine::Fields& f) override;
  void UpdateFinishTable();
  /// Kept for the scene to call; it has nothing to do.
  void ShowTable() {}
};

}  // namespace game
