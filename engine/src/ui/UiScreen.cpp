/*
 * Shows and hides a screen object with a pop-in or a fade, driving its CanvasGroup's alpha and
 * raycast blocking. Show and Hide may interrupt each other: each first kills the tween on the
 * group, and state_.hiding marks the time when the object is still active but on its way out. The
 * free functions at the end add a UiScreen to objects that lack one.
 */
#include "engine/ui/UiScreen.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PopIn.h"

namespace engine {

namespace {

CanvasGroup& GroupOf(GameObject& object) {
  if (auto* group = object.GetComponent<CanvasGroup>()) return *group;
  return object.AddComponent<CanvasGroup>();
}

UiScreen& ScreenOf(GameObject& object) {
  if (auto* screen = object.GetComponent<UiScreen>()) return *screen;
  return object.AddComponent<UiScreen>();
}

Tween FadeTo(CanvasGroup& group, float alpha, float seconds, bool realTime) {
  // The tween may outlive the group, so both callbacks go through a Ref and check it. The group is
  // also the tween's target, which is how Tweens::Kill(group) finds this fade.
  Ref<CanvasGroup> ref(group);
  return Tweens::Float(
             group, [ref] { return ref ? ref->alpha : 0.0f; },
             [ref](float a) {
               if (ref) ref->alpha = a;
             },
             alpha, seconds)
      .SetEase(Ease::Linear)
      .SetRealTime(realTime);
}

}  // namespace

void UiScreen::Describe(Fields& f) {
  f.Enum("appear", appear, {{"PopIn", Appear::PopIn}, {"Fade", Appear::Fade}});
  f.Enum("popInEase", popInEase,
         {{"Linear", Ease::Linear},
          {"OutQuad", Ease::OutQuad},
          {"OutCubic", Ease::OutCubic},
          {"InSine", Ease::InSine},
          {"OutSine", Ease::OutSine},
          {"InOutSine", Ease::InOutSine},
          {"InBack", Ease::InBack},
          {"OutBack", Ease::OutBack},
          {"OutElastic", Ease::OutElastic}});
  f("showSeconds", showSeconds)("hideSeconds", hideSeconds);
}

bool UiScreen::shown() const { return gameObject().activeSelf() && !state_.hiding; }

Tween UiScreen::Show(bool realTime) {
  GameObject& object = gameObject();
  if (shown()) return {};
  const bool wasHidden = !object.activeSelf();
  state_.hiding = false;
  CanvasGroup& group = GroupOf(object);
  // Stops a running hide, whose completion would otherwise deactivate the object that is being
  // shown.
  Tweens::Kill(group);
  group.blocksRaycasts = true;
  if (appear == Appear::PopIn) {
    // An interrupted hide may have left alpha partway, and the pop-in starts from a fully opaque
    // group.
    group.alpha = 1;
    return PopIn(object, popInEase, showSeconds).SetRealTime(realTime);
  }
  Tweens::Kill(object.transform());
  // A pop-in cut short by Hide may have left the scale below or above 1.
  object.transform().SetLocalScale(glm::vec3(1));
  // Only a hidden object starts from 0; a hide caught at alpha 0.4 fades back up from 0.4, without
  // a jump.
  if (wasHidden) group.alpha = 0;
  object.SetActive(true);
  return FadeTo(group, 1, showSeconds, realTime);
}

Tween UiScreen::Hide(bool realTime) {
  GameObject& object = gameObject();
  if (!shown()) return {};
  CanvasGroup& group = GroupOf(object);
  Tweens::Kill(group);
  Tweens::Kill(object.transform());  // a pop-in still growing stops where it is
  // Deactivates first, then restores alpha and raycasts, so the group is not left transparent for
  // whoever activates the object next.
  const auto finish = [](GameObject& o, CanvasGroup& g) {
    o.SetActive(false);
    g.alpha = 1;
    g.blocksRaycasts = true;
  };
  if (hideSeconds <= 0) {
    finish(object, group);
    return {};
  }
  // From here shown() is false although the object is active: a second Hide returns an empty
  // tween, while Show can turn the fade round.
  state_.hiding = true;
  group.blocksRaycasts = false;
  Ref<UiScreen> self(*this);
  Ref<CanvasGroup> groupRef(group);
  return FadeTo(group, 0, hideSeconds, realTime).OnComplete([self, groupRef, finish] {
    UiScreen* screen = self.Get();
    CanvasGroup* g = groupRef.Get();
    // Either component may have been destroyed during the fade; then there is nothing left to
    // finish.
    if (!screen || !g) return;
    screen->state_.hiding = false;
    finish(screen->gameObject(), *g);
  });
}

Tween Show(GameObject& screen) { return ScreenOf(screen).Show(false); }
Tween ShowRealTime(GameObject& screen) { return ScreenOf(screen).Show(true); }
Tween Hide(GameObject& screen) { return ScreenOf(screen).Hide(false); }
Tween HideRealTime(GameObject& screen) { return ScreenOf(screen).Hide(true); }

}  // namespace engine
