// The interface's tweens of one value of a widget: a group's opacity, a text's alpha, a position on
// one axis. Each is owned by the widget, and reads and writes it only while it is there.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class Fade {
 public:
  /// Tweens the value `access` names on `widget` from where it is to `to` over `duration` seconds
  /// of game time (out-quad unless the caller sets another ease).
  template <typename Widget, typename Access>
  static engine::Tween Value(Widget& widget, Access access, float to, float duration) {
    engine::Ref<Widget> ref(&widget);
    return engine::Tweens::Float(
        widget, [ref, access] { return ref ? access(*ref) : 0.0f; },
        [ref, access](float value) {
          if (ref) access(*ref) = value;
        },
        to, duration);
  }
  /// A group's opacity (CanvasGroup.alpha).
  static engine::Tween Group(engine::CanvasGroup& group, float to, float duration);
  /// A text's alpha (its colour's a).
  static engine::Tween TextAlpha(engine::Text& text, float to, float duration);
};

}  // namespace game
