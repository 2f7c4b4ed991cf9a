/*
 * Repaints the points in two passes: those present are first hidden and painted empty, then one
 * per stage is shown again and recoloured by its index. StageInfo is read anew on each call, so a
 * shorter level leaves no old points showing.
 */
#include "ui/RaceProgressBar.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "ui/StageInfo.h"

namespace game {

void RaceProgressBar::Describe(engine::Fields& f) {
  f("pointList", pointList)("pointFull", pointFull)("pointEmpty", pointEmpty)("pointCurrent", pointCurrent);
  f("pointFullColor", pointFullColor)("pointEmptyColor", pointEmptyColor)("pointCurrentColor", pointCurrentColor);
}

void RaceProgressBar::Start() { UpdatePoints(); }

void RaceProgressBar::UpdatePoints() {
  auto paint = [](engine::GameObject& point, const engine::Sprite* sprite, const glm::vec4& color) {
    if (auto* image = point.GetComponent<engine::Image>()) {
      image->sprite = sprite;
      image->color = color;
    }
  };
  for (const auto& ref : pointList)
    if (engine::GameObject* point = ref.Get()) {
      point->SetActive(false);
      paint(*point, pointEmpty, pointEmptyColor);
    }
  const int stages = StageInfo::StageCount();
  const int stage = StageInfo::Stage();
  for (int i = 0; i < stages && i < int(pointList.size()); ++i) {
    engine::GameObject* point = pointList[size_t(i)].Get();
    if (!point) continue;
    point->SetActive(true);
    // With 5 stages and stage 2, points 0 and 1 turn full, point 2 turns current, and 3 and 4 keep
    // the empty look from the first pass.
    if (i < stage) paint(*point, pointFull, pointFullColor);
    if (i == stage) paint(*point, pointCurrent, pointCurrentColor);
  }
}

}  // namespace game
