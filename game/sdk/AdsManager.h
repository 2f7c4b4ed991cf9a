// The advertising core: keeps an interstitial and a rewarded video loaded through the mediation SDK,
// paces them per placement and group with the remote rules, shows the banner, and handles consent.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "sdk/RemoteConfig.h"

namespace sdk {

class AdsManager final : public engine::EngineService {
 public:
  static constexpr double kFetchInterval = 0.5;  ///< seconds between two steps of the fetch routine

  explicit AdsManager(engine::Engine&) {}
  static AdsManager& Get();

  // Operations offered to the facade.
  void showBanner();
  void hideBanner();
  /// True when an interstitial is being shown; the callback is called once when it is dismissed.
  /// With `owner`, the callback is dropped instead once the owner is destroyed (its scene was
  /// unloaded while the advertisement showed), so it never touches a destroyed object.
  bool showInterstitial(const std::string& place, std::function<void()> onCloseCallback,
                        const engine::Object* owner = nullptr);
  bool isRewardedAvailable(const std::string& place);
  /// The callback is called once, with true when the reward was earned; never when skipped or
  /// when the video failed to play. `owner` as for showInterstitial.
  void showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback,
                    const engine::Object* owner = nullptr);
  std::optional<bool> isGdprApplicable() const;
  std::optional<bool> shouldShowGdprPopup() const;
  void grantGdprConsent();
  void revokeGdprConsent();

  // Pacing.
  bool shouldSkipPlace(const std::string& place);
  void updateImpression(const std::string& place);
  void trackPlaceEvent(const std::string& place, const std::string& eventName);
  bool hasInterstitial() const;
  bool hasRewarded() const;
  void fetchInterstitial() { shouldFetchIntersitital = true; }
  void fetchRewarded() { shouldFetchRewarded = true; }

  /// The start-up routine (run on the SDK's object once the configuration is in use).
  engine::Routine StartUp();
  /// The fetch routine: watchdogs and loads, every 0.5 s of game time for the life of the application.
  engine::Routine FetchLoop();

  std::string bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId;
  bool initialized = false;
  bool mediationInitialized = false;
  bool shouldShowBannerAfterInit = false;
  bool bannerIsShowing = false;
  bool bannerWasCreated = false;
  float bannerLoadDelay = 10;  ///< seconds of application time before any banner
  bool shouldFetchIntersitital = false;
  bool shouldFetchRewarded = false;
  long long startedAt = 0;
  long long lastIntersititalFetchAt = 0;
  long long lastIntersititalShowedAt = 0;
  long long lastRewardedFetchAt = 0;
  long long lastRewardedShowedAt = 0;
  std::string lastIntersititalPlace, lastRewardedPlace;
  std::function<void()> interstitialCallback;
  std::function<void(bool)> rewardedCallback;
  bool wasRewarded = false;
  std::map<std::string, int> placeRequests;
  std::map<std::string, long long> placeLastRequest;
  std::map<std::string, std::string> placesLastEvent;

 private:
  engine::Routine AfterStart();
  engine::Routine BannerAfterDelay();
  void SubscribeEvents();
  static RemoteConfigAdsSettings Settings();
  /// False when the callback's owner is gone (logged).
  static bool OwnerAlive(const std::optional<engine::ObjectId>& owner, const char* kind);
  /// Holds the application while either full-screen advertisement is on screen, as a phone does
  /// when one covers the game (time stands still, sound is muted), and lets it go once both are gone.
  void SetFullScreen(bool& showing, bool now);
  bool bannerWaiting_ = false;
  bool interstitialOnScreen_ = false;
  bool rewardedOnScreen_ = false;
  std::optional<engine::ObjectId> interstitialOwner_;
  std::optional<engine::ObjectId> rewardedOwner_;
};

}  // namespace sdk
