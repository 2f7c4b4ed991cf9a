// The advertising core: keeps an interstitial and a rewarded video loaded through the mediation SDK,
// paces them per placement and group with the remote rules, shows the banner, and handles consent.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "AdDecision.h"
#include "AdsLog.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "sdk/RemoteConfig.h"
#include "sdk/mediation/MediationSdk.h"

namespace sdk {

/// One full-screen advertisement kind as the core keeps it loaded and shows it: the interstitial
/// or the rewarded video. The fields stand for the core's per-kind state (for the interstitial
/// `shouldFetchIntersitital`, `lastIntersititalFetchAt`, `lastIntersititalShowedAt`,
/// `lastIntersititalPlace`, `interstitialCallback`; the rewarded video's likewise).
struct AdSlot {
  /// The mediation SDK's calls for this kind.
  struct Unit {
    bool (MediationSdk::*isLoaded)() const;
    void (MediationSdk::*request)();
    void (MediationSdk::*show)();
  };

  AdSlot(const char* name, Unit calls) : kind(name), unit(calls) {}

  const char* kind;  ///< "interstitial" or "rewarded": the first word of its reports
  Unit unit;
  bool shouldFetch = false;    ///< a load is wanted
  long long lastFetchAt = 0;   ///< time of the last load request; 0 = never
  long long lastShowedAt = 0;  ///< the last impression (the interstitial) or earned reward (the video)
  std::string lastPlace;       ///< placement of the advertisement being shown
  /// The caller's close callback of the advertisement being shown (the interstitial's ignores the
  /// flag), called once.
  std::function<void(bool)> callback;
  std::optional<engine::ObjectId> owner;  ///< the callback is dropped once this object is gone
  bool onScreen = false;
  bool lastLoadFailed = false;  ///< the network's last answer to a load was a failure (no fill)
  bool presenting = false;      ///< shown, not yet on screen

  /// The report named kind + "_" + what ("interstitial_fetch").
  std::string Event(const char* what) const { return std::string(kind) + "_" + what; }
};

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
  /// The callback is called once, with true when the reward was earned, false when the video was
  /// closed early or failed to play; never when skipped. `owner` as for showInterstitial.
  void showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback,
                    const engine::Object* owner = nullptr);
  std::optional<bool> isGdprApplicable() const;
  std::optional<bool> shouldShowGdprPopup() const;
  void grantGdprConsent();
  void revokeGdprConsent();
  /// Stores no consent and tells the mediation SDK (as a revocation does, without the popup);
  /// the start-up's wait for an answer ends with it.
  void declineGdprConsent();

  // Pacing.
  bool shouldSkipPlace(const std::string& place);
  /// The last placement request's decision (the ad log's last line).
  const AdDecision& lastDecision() const { return lastDecision_; }
  /// What the last shouldSkipPlace decided, and why.
  const AdDecision& pacingDecision() const { return pacing_.decision; }
  void updateImpression(const std::string& place);
  void trackPlaceEvent(const std::string& place, const std::string& eventName);
  bool hasInterstitial() const { return IsLoaded(interstitial); }
  bool hasRewarded() const { return IsLoaded(rewarded); }
  void fetchInterstitial() { interstitial.shouldFetch = true; }
  void fetchRewarded() { rewarded.shouldFetch = true; }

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
  long long startedAt = 0;
  AdSlot interstitial{"interstitial",
                      {&MediationSdk::IsInterstitialReady, &MediationSdk::RequestInterstitial,
                       &MediationSdk::ShowInterstitial}};
  AdSlot rewarded{
      "rewarded",
      {&MediationSdk::IsRewardedLoaded, &MediationSdk::RequestRewarded, &MediationSdk::ShowRewarded}};
  bool wasRewarded = false;
  std::map<std::string, int> placeRequests;
  std::map<std::string, long long> placeLastRequest;
  std::map<std::string, std::string> placesLastEvent;

 private:
  engine::Routine AfterStart();
  engine::Routine BannerAfterDelay();
  void SubscribeEvents();
  static RemoteConfigAdsSettings Settings();
  /// False while no load was requested, else the mediation SDK's answer.
  static bool IsLoaded(const AdSlot& slot);
  /// The fetch routine's watchdog step: a slot empty for longer than `seconds` (> 0) is wanted again.
  static void Watchdog(AdSlot& slot, int seconds, long long now);
  /// The fetch routine's load step: a wanted load goes out at least 1 s after the previous one.
  static void FetchIfWanted(AdSlot& slot, long long now);
  static void ReportLoaded(AdSlot& slot);
  /// A load or a show failed: reported, the game runs again, a new load is wanted.
  void Failed(AdSlot& slot, const std::string& error);
  /// Reports the show for the placement, keeps the caller's callback and shows the advertisement.
  void Present(AdSlot& slot, const std::string& place, std::function<void(bool)> callback,
               const engine::Object* owner);
  /// The advertisement has gone: the game runs again, a new one is wanted, the callback is called
  /// once with `result` unless its owner is gone (logged).
  void Close(AdSlot& slot, bool result);
  /// Holds the application while either full-screen advertisement is on screen, as a phone does
  /// when one covers the game (time stands still, sound is muted), and lets it go once both are gone.
  void SetOnScreen(AdSlot& slot, bool now);
  /// What shouldSkipPlace decided: the decision for the log, and the pacing report it makes.
  struct Pacing {
    bool skip = false;
    AdDecision decision;
    std::string report;     // "ads_skip_start", …; empty for none
    std::string reportFor;  // the place or group the report names
  };
  Pacing Pace(const std::string& place);
  /// Logs one request's decision; a request the pacing let through but `slot` could not show is
  /// "no_fill" when the last load failed, else "not_loaded".
  void Record(AdDecision decision, const AdSlot* slot, bool shown);
  AdDecision NotReady(const std::string& place, const char* kind) const;

  bool bannerWaiting_ = false;
  bool consentDeclined_ = false;    // the player refused this run: consent is answered, not needed
  bool waitingForConsent_ = false;  // the start-up waits for the player's answer
  Pacing pacing_;
  AdDecision lastDecision_;
  AdsLog log_;
};

}  // namespace sdk
