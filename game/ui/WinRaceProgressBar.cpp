/*
 * Paints the finish menu's points once at start, from the stage count, the current stage and
 * whether it was won.
 */
#include "ui/WinRaceProgressBar.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "ui/StageInfo.h"
#include "ui/StagePoints.h"

namespace game {

void WinRaceProgressBar::Describe(engine::Fields& f) {
  f("pointList", pointList)("pointFull", pointFull)("pointEmpty", pointEmpty)("pointLost", pointLost);
  f("pointFullColor", pointFullColor)("pointEmptyColor", pointEmptyColor)("pointLostColor", pointLostColor);
}

void WinRaceProgressBar::Start() { UpdatePoints(); }

void WinRaceProgressBar::UpdatePoints() {
  const int stages = StageInfo::StageCount();
  const int stage = StageInfo::Stage();
  const bool won = StageInfo::Won();
  StagePoints::Paint(pointList, {pointEmpty, pointEmptyColor}, stages,
                     [&](int i) -> std::optional<StagePoints::Look> {
                       // With stage 2, indices 0 and 1 are full, and index 2 is full only after a
                       // win.
                       if (i < stage || (i == stage && won))
                         return StagePoints::Look{pointFull, pointFullColor};
                       // Reached for the current stage only when it was not won, since the test
                       // above takes the win; later stages get no look here.
                       if (i == stage) return StagePoints::Look{pointLost, pointLostColor};
                       return std::nullopt;
                     });
}

}  // namespace game
