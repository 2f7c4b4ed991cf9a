// Showing and hiding interface screens (menus, popups, panels): pop in or fade in, fade out and
// deactivate, on game time or on real time for menus shown while the game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

/// How a screen appears and goes; the show and hide functions below add one with these defaults
/// to an object that has none. Show and Hide drive the screen's own CanvasGroup (added when
/// missing): alpha 1 once shown; while it fades out it takes no presses (they reach what lies
/// below), so a second tap on a leaving menu presses nothing on it. Keep dimming colours on child
/// images, not on that group.
class UiScreen final : public Behaviour<UiScreen> {
 public:
  enum class Appear { PopIn, Fade };

  Appear appear = Appear::PopIn;
  Ease popInEase = Ease::OutBack;  ///< PopIn only: OutBack overshoots once, OutElastic springs
  float showSeconds = 0.4f;
  float hideSeconds = 0.25f;  ///< the fade out; 0 hides at once

  void Describe(Fields& f) override;

  /// Active and not fading out.
  bool shown() const;
  /// Fading out, about to deactivate.
  bool hiding() const { return state_.hiding; }

  /// See the free functions Show and Hide.
  Tween Show(bool realTime);
  Tween Hide(bool realTime);

 private:
  struct State {
    bool hiding = false;
  };
  Fresh<State> state_;
};

/// Activates a hidden screen and pops it in (scale from zero, see PopIn) or fades it in, as its
/// UiScreen says; a screen that is fading out comes back (a fade from where it is, a pop-in anew).
/// Showing a shown screen
/// does nothing and returns an empty tween. Runs on game time: it waits while the time scale is 0.
Tween Show(GameObject& screen);
/// Show on real time, for menus shown while the game is paused or slowed.
Tween ShowRealTime(GameObject& screen);
/// Fades a shown screen out, then deactivates it (its group back at alpha 1 and taking presses, for
/// the next show). Hiding a
/// hidden or hiding screen does nothing and returns an empty tween. Runs on game time.
Tween Hide(GameObject& screen);
/// Hide on real time.
Tween HideRealTime(GameObject& screen);

}  // namespace engine
