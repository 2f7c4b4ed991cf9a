// The ad mediation SDK as the advertising core drives it: banner, interstitial and rewarded units,
// data-protection consent, and load and show events delivered on the main thread.
#pragma once

#include <functional>
#include <string>

namespace sdk {

enum class MediationLogLevel { None, Debug };
enum class ConsentApplicability { Unknown, Yes, No };
enum class ConsentStatus { Unknown, Denied, DoNotTrack, PotentialWhitelist, Consented };

/// Event handlers; any may be left empty. They are called on the main thread, never from inside the
/// call that caused them (a load, a show), so a handler may call back into the SDK freely.
struct MediationEvents {
  std::function<void(float height)> bannerLoaded;  ///< height in banner units
  std::function<void(const std::string& error)> bannerFailed;

  std::function<void()> interstitialLoaded;
  std::function<void(const std::string& error)> interstitialFailed;
  std::function<void()> interstitialShown;
  std::function<void()> interstitialClicked;
  std::function<void()> interstitialDismissed;
  std::function<void()> interstitialExpired;

  std::function<void()> rewardedLoaded;
  std::function<void(const std::string& error)> rewardedFailed;
  std::function<void(const std::string& error)> rewardedFailedToPlay;
  std::function<void()> rewardedShown;
  std::function<void()> rewardedClicked;
  std::function<void()> rewardedReceivedReward;
  std::function<void()> rewardedClosed;
  std::function<void()> rewardedExpired;
  std::function<void()> rewardedLeftApplication;
};

class MediationSdk {
 public:
  virtual ~MediationSdk() = default;

  /// Called once the SDK has initialised (after Initialize, on a later frame).
  virtual void SetInitializedListener(std::function<void()> listener) = 0;
  virtual void Initialize(const std::string& adUnitId, MediationLogLevel logLevel) = 0;
  virtual bool IsInitialized() const = 0;

  virtual void PrepareBanner(const std::string& adUnitId) = 0;
  virtual void PrepareInterstitial(const std::string& adUnitId) = 0;
  virtual void PrepareRewarded(const std::string& adUnitId) = 0;
  /// Replaces every event handler.
  virtual void SetEvents(MediationEvents events) = 0;

  /// Creates the banner view at the bottom centre of the screen; it starts loading.
  virtual void CreateBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

  virtual void RequestInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;

  virtual void RequestRewarded() = 0;
  virtual bool IsRewardedLoaded() const = 0;
  virtual void ShowRewarded() = 0;

  virtual ConsentApplicability ConsentApplies() const = 0;
  virtual ConsentStatus CurrentConsentStatus() const = 0;
  virtual void GrantConsent() = 0;
  virtual void RevokeConsent() = 0;
};

}  // namespace sdk
