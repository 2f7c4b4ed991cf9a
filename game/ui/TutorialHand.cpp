/*
 * Builds one endless tween sequence in Start that swings the hand's anchored x; without a
 * RectTransform nothing moves.
 */
#include "ui/TutorialHand.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/Fade.h"

namespace game {

void TutorialHand::Describe(engine::Fields& f) { f("duration", duration)("distance", distance); }

void TutorialHand::Start() {
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  // Read once, before any tween moves the hand. From x0 = 0 with the default fields the path is 0,
  // -200, 0, 200, 0 in four seconds; ending at x0 lets the loop restart without a jump.
  const float x0 = rect->anchoredPosition.x;
  auto moveX = [rect, this](float to, engine::Ease ease) {
    return Fade::Value(
               *rect, [](engine::RectTransform& r) -> float& { return r.anchoredPosition.x; }, to, duration)
        .SetEase(ease);
  };
  // The turning points are absolute positions, not offsets from where the hand starts.
  engine::Tweens::Sequence(*rect)
      .Append(moveX(-distance, engine::Ease::OutSine))
      .Append(moveX(x0, engine::Ease::InSine))
      .Append(moveX(distance, engine::Ease::OutSine))
      .Append(moveX(x0, engine::Ease::InSine))
      .SetLoops(engine::kLoopForever, engine::LoopType::Restart);
}

}  // namespace game
