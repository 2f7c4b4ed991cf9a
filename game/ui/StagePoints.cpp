/*
 * Paints a row of stage points in two passes: first every point is hidden and reset to the empty
 * look, so nothing survives from an earlier paint, then the leading ones are shown.
 */
#include "ui/StagePoints.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
void Show(engine::GameObject& point, const StagePoints::Look& look) {
  if (auto* image = point.GetComponent<engine::Image>()) {
    image->sprite = look.sprite;
    image->color = look.color;
  }
}
}  // namespace

void StagePoints::Paint(const std::vector<engine::Ref<engine::GameObject>>& points, const Look& empty,
                        int stages, const std::function<std::optional<Look>(int stage)>& lookOf) {
  for (const auto& ref : points)
    if (engine::GameObject* point = ref.Get()) {
      point->SetActive(false);
      Show(*point, empty);
    }
  // Bounded by both counts: 7 stages on 5 points show 5. A null point is skipped but keeps its
  // index, so later stages do not shift.
  for (int i = 0; i < stages && i < int(points.size()); ++i) {
    engine::GameObject* point = points[size_t(i)].Get();
    if (!point) continue;
    point->SetActive(true);
    if (const auto look = lookOf(i)) Show(*point, *look);
  }
}

}  // namespace game
