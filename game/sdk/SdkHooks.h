// Where the SDK reaches the interface pieces that live in scenes (the consent popup, the banner's
// backing panel). Each does nothing while nobody is plugged in or the finder finds no instance.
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

  static void ShowConsentPopup();
  static void ShowBannerPanel(float heightPixels, const std::string& htmlColor);
  static void HideBannerPanel();
};

}  // namespace sdk
