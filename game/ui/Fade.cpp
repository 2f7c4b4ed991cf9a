/*
 * Both tweens give Value an accessor returning a reference to the field, so one lambda serves for
 * reading and writing.
 */
#include "ui/Fade.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace game {

engine::Tween Fade::Group(engine::CanvasGroup& group, float to, float duration) {
  return Value(
      group, [](engine::CanvasGroup& g) -> float& { return g.alpha; }, to, duration);
}

engine::Tween Fade::TextAlpha(engine::Text& text, float to, float duration) {
  return Value(
      text, [](engine::Text& t) -> float& { return t.color.a; }, to, duration);
}

}  // namespace game
