/*
 * Carries clicks, menu traces and advertisement requests from the interface to the engine and the
 * SDK. Advertisement requests go through three private helpers, which share one replaceable set of
 * functions and fall back to the SDK. A rewarded request checks availability, traces the answer,
 * and only then shows the video with a guarded callback.
 */
#include "ui/UiCalls.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "sdk/Zarvek.h"
#include "ui/UIController.h"

namespace game {

void OnClick(engine::Button& button, const engine::Component& owner, std::function<void()> listener) {
  // Listeners outlive nothing: the button drops the listener once its owner is gone (a button kept
  // by another scene object, a listener added by a popup that was closed and destroyed).
  button.onClick.AddListener(owner, [listener = std::move(listener)] {
    // The controller is looked up at each click, so without one the sound is skipped and the
    // listener still runs.
    if (UIController* ui = UIController::uiController()) ui->PlayInterfaceSound(ui->clickSound);
    listener();
  });
}

void OnClick(engine::GameObject* object, const engine::Component& owner, std::function<void()> listener) {
  if (!object) return;
  if (auto* button = object->GetComponent<engine::Button>()) OnClick(*button, owner, std::move(listener));
}

namespace {

InterfaceAds& Ads() {
  static InterfaceAds ads;
  return ads;
}

bool ShowInterstitial(const std::string& placement) {
  // Each function falls back on its own: a set holding only showInterstitial leaves rewarded
  // requests with the SDK.
  if (Ads().showInterstitial) return Ads().showInterstitial(placement);
  return sdk::Zarvek::showInterstitial(placement);
}

bool IsRewardedAvailable(const std::string& placement) {
  if (Ads().isRewardedAvailable) return Ads().isRewardedAvailable(placement);
  return sdk::Zarvek::isRewardedAvailable(placement);
}

void ShowRewarded(const std::string& placement, std::function<void(bool)> onClosed) {
  if (Ads().showRewarded)
    Ads().showRewarded(placement, std::move(onClosed));
  else
    sdk::Zarvek::showRewarded(placement, std::move(onClosed));
}

}  // namespace

void UseInterfaceAds(InterfaceAds ads) { Ads() = std::move(ads); }

void TraceMenu(const std::string& name, bool shown) {
  engine::trace::Write("menu", {{"name", name}, {"shown", shown}});
}

bool RequestInterstitial(const std::string& placement) {
  const bool shown = ShowInterstitial(placement);
  engine::trace::Write("ad_request", {{"kind", "interstitial"}, {"placement", placement}, {"shown", shown}});
  return shown;
}

bool RequestRewarded(const std::string& placement, const engine::Component& owner,
                     std::function<void(bool rewarded)> onClosed) {
  const bool available = IsRewardedAvailable(placement);
  engine::trace::Write("ad_request", {{"kind", "rewarded"}, {"placement", placement}, {"shown", available}});
  if (!available) return false;
  // The callback may come after the owner is destroyed, so it keeps the id, not the reference.
  const engine::ObjectId ownerId = owner.Id();
  // Copies of the callback share this flag, so a second answer is dropped whichever copy receives
  // it. It is set before onClosed runs, which also stops a nested repeat.
  auto answered = std::make_shared<bool>(false);
  ShowRewarded(placement, [ownerId, answered, onClosed = std::move(onClosed)](bool rewarded) {
    if (*answered || !engine::Object::IsAlive(ownerId)) return;
    *answered = true;
    onClosed(rewarded);
  });
  return true;
}

}  // namespace game
