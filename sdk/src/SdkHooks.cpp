/*
 * Passes the SDK's requests for the consent popup, the banner panel and a pause on to whatever the
 * application registered. A finder is called again for each request instead of its result being
 * kept, and a request does nothing when there is no finder or it returns null. Without a
 * suspension handler, the code stops engine time itself and puts the saved scale back on resume.
 */
#include "sdk/SdkHooks.h"

#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sdk {

namespace {
struct Hooks {
  std::function<ConsentPopupPort*()> popup;
  std::function<BannerPanelPort*()> panel;
  std::function<void(bool)> suspension;
  float savedTimeScale = 1;  // the SDK's own hold, when the application plugged in none
};
// One set for the whole process, unlike the services, which belong to an engine.
Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}
}  // namespace

void SdkHooks::SetConsentPopupFinder(std::function<ConsentPopupPort*()> finder) {
  TheHooks().popup = std::move(finder);
}
void SdkHooks::SetBannerPanelFinder(std::function<BannerPanelPort*()> finder) {
  TheHooks().panel = std::move(finder);
}

void SdkHooks::SetSuspensionHandler(std::function<void(bool)> handler) {
  TheHooks().suspension = std::move(handler);
}

void SdkHooks::ShowConsentPopup() {
  engine::trace::Write("sdk_consent_popup");
  if (TheHooks().popup)
    if (ConsentPopupPort* popup = TheHooks().popup()) popup->ShowPopup();
}

void SdkHooks::ShowBannerPanel(float heightPixels, const std::string& htmlColor) {
  if (TheHooks().panel)
    if (BannerPanelPort* panel = TheHooks().panel()) panel->Show(heightPixels, htmlColor);
}

void SdkHooks::HideBannerPanel() {
  if (TheHooks().panel)
    if (BannerPanelPort* panel = TheHooks().panel()) panel->Hide();
}

void SdkHooks::SuspendApplication(bool suspended) {
  engine::trace::Write("sdk_suspend", {{"suspended", suspended}});
  Hooks& hooks = TheHooks();
  if (hooks.suspension) {
    hooks.suspension(suspended);
  } else if (suspended) {
    // A game running at scale 0.5 gets 0.5 back on resume, not 1.
    hooks.savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
  } else {
    engine::Time::SetTimeScale(hooks.savedTimeScale);
  }
}

}  // namespace sdk
