/*
 * Holds two finder functions for the whole process and forwards SDK requests to whatever instance
 * they return at that moment. Setting a finder again replaces the earlier one.
 */
#include "sdk/SdkHooks.h"

#include "engine/core/Trace.h"

namespace sdk {

namespace {
struct Hooks {
  std::function<ConsentPopupPort*()> popup;
  std::function<BannerPanelPort*()> panel;
};
// Built on first use, so a finder can be set even during static initialisation.
Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}
}  // namespace

void SdkHooks::SetConsentPopupFinder(std::function<ConsentPopupPort*()> finder) { TheHooks().popup = std::move(finder); }
void SdkHooks::SetBannerPanelFinder(std::function<BannerPanelPort*()> finder) { TheHooks().panel = std::move(finder); }

void SdkHooks::ShowConsentPopup() {
  // Written before the lookup, so the request is traced even when no popup is found.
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

}  // namespace sdk
