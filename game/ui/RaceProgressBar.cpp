/*
 * Chooses each point's look by comparing its index with the current stage, and leaves the painting
 * to StagePoints. Start and outside callers share UpdatePoints, which reads the stage anew on each
 * call.
 */
#include "ui/RaceProgressBar.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "ui/StageInfo.h"
#include "ui/StagePoints.h"

namespace game {

void RaceProgressBar::Describe(engine::Fields& f) {
  f("pointList", pointList)("pointFull", pointFull)("pointEmpty", pointEmpty)("pointCurrent", pointCurrent);
  f("pointFullColor", pointFullColor)("pointEmptyColor", pointEmptyColor)("pointCurrentColor",
                                                                          pointCurrentColor);
}

void RaceProgressBar::Start() { UpdatePoints(); }

void RaceProgressBar::UpdatePoints() {
  // The level's stages are counted before any point changes (a composed level draws its tracks).
  const int stages = StageInfo::StageCount();
  const int stage = StageInfo::Stage();
  StagePoints::Paint(pointList, {pointEmpty, pointEmptyColor}, stages,
                     [&](int i) -> std::optional<StagePoints::Look> {
                       // Indices count from 0. At stage 1 of 3, point 0 is full, point 1 is
                       // current, and point 2 gets no look of its own here.
                       if (i < stage) return StagePoints::Look{pointFull, pointFullColor};
                       if (i == stage) return StagePoints::Look{pointCurrent, pointCurrentColor};
                       return std::nullopt;
                     });
}

}  // namespace game
