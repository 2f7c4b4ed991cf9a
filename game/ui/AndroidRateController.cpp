#include "ui/AndroidRateController.h"

#include <string>

#include "boot/ZarvekConfigAccess.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "sdk/Zarvek.h"
#include "ui/AndroidRateButtonHelper.h"
#include "ui/GameSettings.h"
#include "ui/StarScript.h"
#include "ui/UiCalls.h"

namespace game {

void AndroidRateController::Describe(engine::Fields& f) {
  f("popup", popup)("rateButton", rateButton)("closeButton", closeButton)("selectedStars", selectedStars)(
      "stars", stars);
  f("growSeconds", growSeconds)("elasticAmplitude", elasticAmplitude)("elasticPeriod", elasticPeriod);
  f("panelScale", panelScale)("starScale", starScale)("starStagger", starStagger)("closeAfterStore",
                                                                                  closeAfterStore);
}

engine::Tween AndroidRateController::Grow(engine::Transform& transform, float to) const {
  engine::Tween tween = engine::Tweens::Scale(transform, to, GameSettings::PopInDuration(growSeconds));
  if (!GameSettings::ReducedMotion())
    tween.SetEase(engine::Ease::OutElastic, elasticAmplitude, elasticPeriod);
  return tween;
}

std::string AndroidRateController::StoreLink() {
  return "market://details?id=" + engine::Platform::ApplicationId();
}

void AndroidRateController::Start() {
  if (rateButton) OnClick(*rateButton, *this, [this] { didSelectAndroidRateRate(); });
}

void AndroidRateController::OnDisable() {
  // Closed (or gone with the scene) while something was still growing in: nothing of it may run
  // on into a later frame.
  engine::Tweens::Kill(kStarTweenId);
  engine::Tweens::Kill(*this);
  if (popup) engine::Tweens::Kill(*popup);
  if (closeButton) engine::Tweens::Kill(closeButton->gameObject());
}

void AndroidRateController::animate() {
  engine::GameObject* panel = popup.Get();
  if (panel) {
    engine::Tweens::Kill(panel->transform());
    panel->transform().SetLocalScale(glm::vec3(0));
  }
  if (closeButton) closeButton->transform().SetLocalScale(glm::vec3(0));
  engine::Tweens::Kill(kStarTweenId);
  for (const auto& ref : stars) {
    engine::GameObject* star = ref.Get();
    if (!star) continue;
    star->transform().SetLocalScale(glm::vec3(0));
    // Added on every opening, as the popup always has: a second opening doubles the listener,
    // which only chooses the same star twice.
    if (auto* button = star->GetComponent<engine::Button>()) {
      engine::Ref<engine::Button> starButton(button);
      OnClick(*button, *this, [this, starButton] {
        if (starButton) pressedStar(*starButton, true);
      });
    }
  }
  // The panel, then the stars one after another.
  if (panel) {
    engine::Tweens::Sequence(*this).Append(Grow(panel->transform(), panelScale)).AppendCallback([this] {
      for (size_t i = 0; i < stars.size(); ++i) {
        engine::GameObject* star = stars[i].Get();
        if (!star) continue;
        engine::Tweens::Sequence(*this)
            .AppendInterval(float(i) * starStagger)
            .Append(Grow(star->transform(), starScale))
            .SetId(kStarTweenId);
      }
    });
  }
  // The close button waits out the configured delay.
  if (closeButton) {
    const float delay = float(boot::ZarvekConfigAccess::GetAndroidRatePopupCloseDelay());
    engine::Tweens::Sequence(*this).AppendInterval(delay).Append(Grow(closeButton->transform(), 1.0f));
  }
  // Only presets the choice to the first star; nothing lights and the rate button stays off.
  if (!stars.empty() && stars.front())
    if (auto* first = stars.front()->GetComponent<engine::Button>()) pressedStar(*first, false);
  sdk::Zarvek::showCustomRateAppPopup();
}

void AndroidRateController::pressedStar(engine::Button& button, bool animate) {
  const StarScript* star = button.GetComponent<StarScript>();
  if (!star) return;
  selectedStars = star->index;
  if (!animate) return;
  if (rateButton) {
    rateButton->SetEnabled(true);
    rateButton->interactable = true;
    if (auto* helper = rateButton->GetComponent<AndroidRateButtonHelper>()) helper->refreshState(true);
  }
  for (size_t i = 0; i < stars.size(); ++i)
    if (engine::GameObject* object = stars[i].Get())
      if (auto* script = object->GetComponent<StarScript>()) script->refreshState(int(i) < star->index);
}

void AndroidRateController::didSelectAndroidRateRate() {
  const auto* helper = rateButton ? rateButton->GetComponent<AndroidRateButtonHelper>() : nullptr;
  // No star chosen yet: the rate button is still in its disabled look.
  if (!helper || !helper->activeState || !helper->activeState->activeSelf()) return;
  engine::trace::Write("rate_us", {{"stars", selectedStars}});
  if (selectedStars >= kStoreStars) {
    engine::Platform::OpenUrl(StoreLink());
    engine::Ref<engine::GameObject> root(&gameObject());
    engine::Tweens::DelayedCall(*this, closeAfterStore, [root] {
      if (root) root->SetActive(false);
    });
    return;
  }
  gameObject().SetActive(false);
}

}  // namespace game
