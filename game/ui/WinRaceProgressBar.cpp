/*
 * Draws one point per stage when the component starts, from the stage count, current stage and
 * result in StageInfo. A later change there shows only after another call of UpdatePoints.
 */
#include "ui/WinRaceProgressBar.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "ui/StageInfo.h"

namespace game {

void WinRaceProgressBar::Describe(engine::Fields& f) {
  f("pointList", pointList)("pointFull", pointFull)("pointEmpty", pointEmpty)("pointLost", pointLost);
  f("pointFullColor", pointFullColor)("pointEmptyColor", pointEmptyColor)("pointLostColor", pointLostColor);
}

void WinRaceProgressBar::Start() { UpdatePoints(); }

void WinRaceProgressBar::UpdatePoints() {
  auto paint = [](engine::GameObject& point, const engine::Sprite* sprite, const glm::vec4& color) {
    if (auto* image = point.GetComponent<engine::Image>()) {
      image->sprite = sprite;
      image->color = color;
    }
  };
  // Every point is first hidden and painted empty, so nothing from an earlier call remains and
  // points past the stage count stay hidden.
  for (const auto& ref : pointList)
    if (engine::GameObject* point = ref.Get()) {
      point->SetActive(false);
      paint(*point, pointEmpty, pointEmptyColor);
    }
  const int stages = StageInfo::StageCount();
  const int stage = StageInfo::Stage();
  const bool won = StageInfo::Won();
  for (int i = 0; i < stages && i < int(pointList.size()); ++i) {
    engine::GameObject* point = pointList[size_t(i)].Get();
    if (!point) continue;
    point->SetActive(true);
    // With four stages and stage 2 lost, points 0 and 1 are full, 2 is lost and 3 keeps the empty
    // look.
    if (i < stage || (i == stage && won)) paint(*point, pointFull, pointFullColor);
    else if (i == stage) paint(*point, pointLost, pointLostColor);
  }
}

}  // namespace game
