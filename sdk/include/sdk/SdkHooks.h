// Where the SDK reaches the interface pieces that live in scenes (the consent popup, the banner's
// backing panel) and the application it runs in (held while a full-screen advertisement covers it).
// Each does nothing while nobody is plugged in or the finder finds no instance.
#pragma once

#include <functional>
#include <string>

namespace sdk {

class ConsentPopupPort {
 public:
  virtual ~ConsentPopupPort() = default;
  virtual void ShowPopup() = 0;
};

class BannerPanelPort {
 public:
  virtual ~BannerPanelPort() = default;
  /// Sizes the panel to `heightPixels` (>= 0), colours it with an HTML colour string, activates it.
  virtual void Show(float heightPixels, const std::string& htmlColor) = 0;
  virtual void Hide() = 0;
};

class SdkHooks {
 public:
  /// The finder runs on every use, so it can find the instance of the scene now loaded.
  static void SetConsentPopupFinder(std::function<ConsentPopupPort*()> finder);
  static void SetBannerPanelFinder(std::function<BannerPanelPort*()> finder);
  /// How the application is held while a full-screen advertisement is on screen: called with true
  /// when one appears and false when it has gone, never twice in a row with the same value. Without
  /// one, the SDK holds game time itself (the engine's time scale, saved and given back).
  static void SetSuspensionHandler(std::function<void(bool suspended)> handler);

  static void ShowConsentPopup();
  static void ShowBannerPanel(float heightPixels, const std::string& htmlColor);
  static void HideBannerPanel();
  /// Holds (true) or lets go of (false) the application; see SetSuspensionHandler.
  static void SuspendApplication(bool suspended);
};

}  // namespace sdk
