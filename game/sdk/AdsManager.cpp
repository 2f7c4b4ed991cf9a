/*
 * Runs advertising as a chain of coroutines and mediation callbacks. StartUp picks the unit ids,
 * brings up the mediation SDK, settles consent, installs the event handlers and hands over to
 * AfterStart, which opens the gate for the show calls. fetchInterstitial and fetchRewarded just
 * raise flags; FetchLoop turns them into requests. A show call passes through shouldSkipPlace,
 * stores its callback, owner and place, and asks mediation to show; the handlers later read those
 * fields, move the pacing times and run the callback. Pacing rests on these times and on per-group
 * counts that shouldSkipPlace reads and updateImpression updates.
 */
#include "sdk/AdsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "sdk/AnalyticsEvent.h"
#include "sdk/RemoteConfigManager.h"
#include "sdk/SdkHooks.h"
#include "sdk/SdkServices.h"
#include "sdk/Storage.h"
#include "sdk/Utils.h"
#include "sdk/Zarvek.h"
#include "sdk/ZarvekBehaviour.h"

namespace sdk {

namespace {
MediationSdk& Mediation() { return SdkServices::Get().mediation(); }
long long Now() { return Utils::currentTimestamp(); }
void StartOnSdkObject(engine::Routine routine) {
  if (ZarvekBehaviour* owner = Zarvek::instance()) owner->StartRoutine(std::move(routine));
}
}  // namespace

AdsManager& AdsManager::Get() { return engine::Engine::Get().Service<AdsManager>(); }

// A configuration without ad settings (none embedded, none fetched) reads as all defaults.
RemoteConfigAdsSettings AdsManager::Settings() {
  return Zarvek::remoteConfig().ads_settings.value_or(RemoteConfigAdsSettings{});
}

engine::Routine AdsManager::StartUp() {
  const RemoteConfigAdsSettings settings = Settings();
  const ZarvekConfig& config = Zarvek::config();
  // An id set in the app's own configuration wins; an empty one falls back to the remote
  // placement.
  bannerAdUnitId = config.bannerAdUnitId.empty() ? settings.banner_placement : config.bannerAdUnitId;
  interstitialAdUnitId = config.interstitialAdUnitId.empty() ? settings.interstitial_placement : config.interstitialAdUnitId;
  rewardedAdUnitId = config.rewardedAdUnitId.empty() ? settings.rewarded_placement : config.rewardedAdUnitId;

  // The listener goes in before Initialize, so a notice raised during that call is not missed.
  Mediation().SetInitializedListener([this] { mediationInitialized = true; });
  if (!SdkServices::Get().device().NetworkReachable() && !Storage::instance().consetWasGranted)
    SdkHooks::ShowConsentPopup();
  Mediation().Initialize(rewardedAdUnitId, MediationLogLevel::None);
  co_await engine::Until([this] { return mediationInitialized && Mediation().IsInitialized(); });
  // An empty answer means mediation does not yet know whether consent applies, so start-up stays
  // here until it does.
  co_await engine::Until([this] { return shouldShowGdprPopup().has_value(); });
  if (shouldShowGdprPopup() == true) {
    // Mediation may still report Unknown or Denied although the player's yes is in storage;
    // granting again passes the stored answer on without another popup.
    if (!Storage::instance().consetWasGranted) SdkHooks::ShowConsentPopup();
    else grantGdprConsent();
    co_await engine::Until([this] { return shouldShowGdprPopup() != true; });
  }

  Mediation().PrepareBanner(bannerAdUnitId);
  Mediation().PrepareInterstitial(interstitialAdUnitId);
  Mediation().PrepareRewarded(rewardedAdUnitId);
  SubscribeEvents();
  // The shown times start at now although nothing was shown, so the gaps after an interstitial and
  // after a rewarded video also run from start-up.
  startedAt = lastIntersititalShowedAt = lastRewardedShowedAt = Now();
  StartOnSdkObject(AfterStart());
}

engine::Routine AdsManager::AfterStart() {
  initialized = true;
  engine::trace::Write("sdk_ads_ready");
  fetchInterstitial();
  fetchRewarded();
  if (!shouldShowBannerAfterInit || bannerWaiting_) co_return;
  co_await BannerAfterDelay();
}

// The one road of a banner asked for too early, before start-up or after it: the delay, then the
// rate popup flag, then the banner. A second early request joins the waiting one.
engine::Routine AdsManager::BannerAfterDelay() {
  bannerWaiting_ = true;
  co_await engine::Until([this] { return Utils::AppTime() >= bannerLoadDelay; });
  co_await engine::Until([] { return Storage::instance().rateAppPopupWasShowed; });
  // Cleared before showBanner, which by now finds start-up done and the delay over, and so does
  // not start another wait.
  bannerWaiting_ = false;
  showBanner();
}

bool AdsManager::OwnerAlive(const std::optional<engine::ObjectId>& owner, const char* kind) {
  if (!owner || engine::Object::IsAlive(*owner)) return true;
  engine::LogInfo("Zarvek: the ", kind, " closed after the object that asked for it was destroyed; its callback is dropped");
  return false;
}

void AdsManager::SetFullScreen(bool& showing, bool now) {
  // The flag passed in must be one of the two on-screen flags, since the combined state is read
  // before and after it changes. If a rewarded video opens while an interstitial is up, the state
  // is true both times and no second suspend is sent.
  const bool before = interstitialOnScreen_ || rewardedOnScreen_;
  showing = now;
  const bool after = interstitialOnScreen_ || rewardedOnScreen_;
  if (before != after) SdkHooks::SuspendApplication(after);
}

void AdsManager::SubscribeEvents() {
  MediationEvents events;
  events.bannerLoaded = [this](float height) {
    const float pixels = std::max(0.0f, engine::Screen::dpiScale() * (height + float(Settings().banner_bg_padding)));
    const std::string color = Settings().banner_bg_color.empty() ? "#FFFFFF" : Settings().banner_bg_color;
    SdkHooks::ShowBannerPanel(pixels, color);
  };
  // The hold starts when the advertisement is on screen, not when it is asked for: a show that
  // never happens must not leave the game frozen.
  events.interstitialShown = [this] {
    SetFullScreen(interstitialOnScreen_, true);
    lastIntersititalShowedAt = Now();
    updateImpression(lastIntersititalPlace);
    fetchInterstitial();
  };
  events.interstitialLoaded = [this] { AnalyticsEvent::Report("interstitial_loaded", int(Now() - lastIntersititalFetchAt)); };
  events.interstitialDismissed = [this] {
    SetFullScreen(interstitialOnScreen_, false);  // the caller's callback finds the game running
    fetchInterstitial();
    // Taking the callback out of the member first makes it run at most once, and lets it call
    // showInterstitial again without its new callback being cleared afterwards.
    auto callback = std::exchange(interstitialCallback, nullptr);
    if (callback && OwnerAlive(std::exchange(interstitialOwner_, std::nullopt), "interstitial")) callback();
  };
  events.interstitialExpired = [this] { fetchInterstitial(); };
  events.interstitialFailed = [this](const std::string& error) {
    SetFullScreen(interstitialOnScreen_, false);
    AnalyticsEvent::Report("interstitial_error", 0, 0, error);
    fetchInterstitial();
  };
  events.rewardedLoaded = [this] { AnalyticsEvent::Report("rewarded_loaded", int(Now() - lastRewardedFetchAt)); };
  events.rewardedFailed = [this](const std::string& error) {
    SetFullScreen(rewardedOnScreen_, false);
    AnalyticsEvent::Report("rewarded_error", 0, 0, error);
    fetchRewarded();
  };
  events.rewardedFailedToPlay = events.rewardedFailed;
  events.rewardedExpired = [this] { fetchRewarded(); };
  events.rewardedShown = [this] { SetFullScreen(rewardedOnScreen_, true); };
  events.rewardedReceivedReward = [this] {
    // The rewarded gap starts from an earned reward; a video closed early leaves this time and the
    // impression counts as they were.
    lastRewardedShowedAt = Now();
    wasRewarded = true;
    updateImpression(lastRewardedPlace);
  };
  events.rewardedClosed = [this] {
    SetFullScreen(rewardedOnScreen_, false);
    auto callback = std::exchange(rewardedCallback, nullptr);
    if (callback && OwnerAlive(std::exchange(rewardedOwner_, std::nullopt), "rewarded video"))
      callback(wasRewarded);
    fetchRewarded();
  };
  Mediation().SetEvents(std::move(events));
}

engine::Routine AdsManager::FetchLoop() {
  while (true) {
    if (mediationInitialized) {
      const RemoteConfigAdsSettings settings = Settings();
      const long long now = Now();
      // A limit of 0 turns the watchdog off. With a limit of 60, an advertisement still missing 61
      // after the last fetch raises the flag again, which covers a load that reported neither
      // success nor failure.
      if (settings.watchdog_interstitial > 0 && !hasInterstitial() &&
          now - lastIntersititalFetchAt > settings.watchdog_interstitial) {
        AnalyticsEvent::Report("interstitial_watchdog");
        shouldFetchIntersitital = true;
      }
      if (settings.watchdog_rewarded > 0 && !hasRewarded() && now - lastRewardedFetchAt > settings.watchdog_rewarded) {
        AnalyticsEvent::Report("rewarded_watchdog");
        shouldFetchRewarded = true;
      }
      // The flag stays up until the clock has moved by at least 1 since the last fetch, so
      // repeated failures cannot send a request on each pass.
      if (shouldFetchIntersitital && now - lastIntersititalFetchAt >= 1) {
        AnalyticsEvent::Report("interstitial_fetch");
        if (!Mediation().IsInterstitialReady()) Mediation().RequestInterstitial();
        // Stamped even when the advertisement was ready and no request went out, because
        // hasInterstitial needs a non-zero fetch time.
        lastIntersititalFetchAt = now;
        shouldFetchIntersitital = false;
      }
      if (shouldFetchRewarded && now - lastRewardedFetchAt >= 1) {
        AnalyticsEvent::Report("rewarded_fetch");
        if (!Mediation().IsRewardedLoaded()) Mediation().RequestRewarded();
        lastRewardedFetchAt = now;
        shouldFetchRewarded = false;
      }
    }
    co_await engine::Seconds(kFetchInterval);
  }
}

bool AdsManager::hasInterstitial() const { return lastIntersititalFetchAt != 0 && Mediation().IsInterstitialReady(); }
bool AdsManager::hasRewarded() const { return lastRewardedFetchAt != 0 && Mediation().IsRewardedLoaded(); }

void AdsManager::trackPlaceEvent(const std::string& place, const std::string& eventName) {
  auto it = placesLastEvent.find(place);
  // Repeats of a place's latest event are dropped: A, A, B, A reports A, B, A. A placement polled
  // often thus sends one event per change of state.
  if (it != placesLastEvent.end() && it->second == eventName) return;
  placesLastEvent[place] = eventName;
  AnalyticsEvent::Report(eventName, 0, 0, place);
}

// Rules are tried in order and the first that applies decides: place status, start-up gap, forced
// impression, gap after an advertisement, period limit. Calling it is not free of effects, as it
// can count a request for the group.
bool AdsManager::shouldSkipPlace(const std::string& place) {
  if (!RemoteConfigManager::Get().initialized) return false;
  const RemoteConfig& config = Zarvek::remoteConfig();
  const RemoteConfigAdsPlace* p = config.FindPlace(place);
  if (!p) {
    trackPlaceEvent(place, "ads_place_not_found");
    return true;
  }
  if (p->status == ADS_PLACE_STATUS_OFF) {
    trackPlaceEvent(place, "ads_off");
    return true;
  }
  if (p->status == ADS_PLACE_STATUS_ALWAYS) return false;
  if (p->status != ADS_PLACE_STATUS_SKIP) return true;
  const RemoteConfigAdsGroup* g = config.FindGroup(p->group);
  if (!g) {
    trackPlaceEvent(p->group, "ads_group_not_found");
    return true;
  }
  const long long now = Now();
  // The limit itself still skips: with skip_after_start 30, a request at 30 is refused and one at
  // 31 goes on.
  if (now - startedAt <= g->skip_after_start) {
    trackPlaceEvent(place, "ads_skip_start");
    return true;
  }
  if (g->force_impression_every > 0) {
    int count = placeRequests.count(g->group) ? placeRequests[g->group] : 0;
    const long long last = placeLastRequest.count(g->group) ? placeLastRequest[g->group] : 0;
    // Calls no more than 1 apart count as a single request, so isRewardedAvailable followed at
    // once by showRewarded does not count twice.
    if (now - last > 1) {
      ++count;
      placeRequests[g->group] = count;
      placeLastRequest[g->group] = now;
    }
    // With force_impression_every 3, the first two counted requests go on to the gaps below and
    // the third is let through whatever they say; updateImpression then starts the count again.
    if (count % g->force_impression_every == 0) {
      trackPlaceEvent(place, "ads_force_impression");
      return false;
    }
  }
  if (now - lastIntersititalShowedAt <= g->skip_after_interstitial || now - lastRewardedShowedAt <= g->skip_after_rewarded) {
    trackPlaceEvent(place, "ads_skip");
    return true;
  }
  if (g->skip_period_duration < 1) return false;
  Storage& storage = Storage::instance();
  const long long end = storage.adsGroupPeriodEnds.count(g->group) ? storage.adsGroupPeriodEnds[g->group] : 0;
  const int shown = storage.adsGroupPeriodImpressions.count(g->group) ? storage.adsGroupPeriodImpressions[g->group] : 0;
  // A period that has run out no longer limits; updateImpression opens the next one at the next
  // impression. With a limit of 2, requests after the second impression are refused up to the end.
  if (end < now) return false;
  if (shown < g->skip_period_limit) return false;
  trackPlaceEvent(place, "ads_skip_period");
  return true;
}

void AdsManager::updateImpression(const std::string& place) {
  const RemoteConfig& config = Zarvek::remoteConfig();
  const RemoteConfigAdsPlace* p = config.FindPlace(place);
  if (!p) return;
  const RemoteConfigAdsGroup* g = config.FindGroup(p->group);
  if (!g) return;
  placeRequests[g->group] = 0;
  Storage& storage = Storage::instance();
  const long long now = Now();
  const long long end = storage.adsGroupPeriodEnds.count(g->group) ? storage.adsGroupPeriodEnds[g->group] : 0;
  int shown = storage.adsGroupPeriodImpressions.count(g->group) ? storage.adsGroupPeriodImpressions[g->group] : 0;
  // With a duration of 60, an impression at 1000 sets the end to 1060. One at 1060 still adds to
  // that period; one at 1061 opens a new period with a count of 1.
  if (end < now) {
    storage.adsGroupPeriodEnds[g->group] = now + g->skip_period_duration;
    shown = 1;
  } else {
    ++shown;
  }
  storage.adsGroupPeriodImpressions[g->group] = std::max(1, shown);
  storage.save();
}

bool AdsManager::showInterstitial(const std::string& place, std::function<void()> onCloseCallback,
                                  const engine::Object* owner) {
  if (!initialized) return false;
  if (shouldSkipPlace(place)) return false;
  if (!hasInterstitial()) {
    trackPlaceEvent(place, "interstitial_not_loaded");
    return false;
  }
  trackPlaceEvent(place, "interstitial_tag");
  // Stored before the call to mediation, as the shown and dismissed handlers read these fields and
  // could run during it.
  interstitialCallback = std::move(onCloseCallback);
  interstitialOwner_ = owner ? std::optional(owner->Id()) : std::nullopt;
  lastIntersititalPlace = place;
  Mediation().ShowInterstitial();
  // True says the show was asked for; the hold and the pacing times wait for the shown event.
  return true;
}

bool AdsManager::isRewardedAvailable(const std::string& place) {
  if (!initialized || shouldSkipPlace(place)) return false;
  const bool available = hasRewarded();
  if (!available) trackPlaceEvent(place, "rewarded_not_loaded");
  return available;
}

void AdsManager::showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback,
                              const engine::Object* owner) {
  if (!initialized || shouldSkipPlace(place)) return;
  trackPlaceEvent(place, "rewarded_tag");
  rewardedCallback = std::move(onCloseCallback);
  rewardedOwner_ = owner ? std::optional(owner->Id()) : std::nullopt;
  lastRewardedPlace = place;
  wasRewarded = false;
  Mediation().ShowRewarded();
}

void AdsManager::showBanner() {
  if (initialized && Utils::AppTime() >= bannerLoadDelay) {
    if (Settings().banner_disabled == 1) return;
    if (!bannerWasCreated) {
      bannerWasCreated = true;
      Mediation().CreateBanner();
    }
    if (!bannerIsShowing) {
      bannerIsShowing = true;
      Mediation().ShowBanner();
    }
    return;
  }
  // Too early: before start-up the flag is picked up by AfterStart; after it, the wait starts here
  // unless one is already running.
  shouldShowBannerAfterInit = true;
  if (initialized && !bannerWaiting_) StartOnSdkObject(BannerAfterDelay());
}

void AdsManager::hideBanner() {
  if (!bannerWasCreated || !bannerIsShowing) return;
  bannerIsShowing = false;
  Mediation().HideBanner();
  SdkHooks::HideBannerPanel();
}

std::optional<bool> AdsManager::isGdprApplicable() const {
  switch (Mediation().ConsentApplies()) {
    case ConsentApplicability::Unknown: return std::nullopt;
    case ConsentApplicability::Yes: return true;
    case ConsentApplicability::No: return false;
  }
  return std::nullopt;
}

std::optional<bool> AdsManager::shouldShowGdprPopup() const {
  const std::optional<bool> applies = isGdprApplicable();
  if (!applies) return std::nullopt;
  if (!*applies) return false;
  const ConsentStatus status = Mediation().CurrentConsentStatus();
  // Denied counts as well as Unknown, so a player who refused is asked again at the next start.
  return status == ConsentStatus::Unknown || status == ConsentStatus::Denied;
}

void AdsManager::grantGdprConsent() {
  Storage& storage = Storage::instance();
  storage.consetWasGranted = true;
  storage.save();
  Mediation().GrantConsent();
}

void AdsManager::revokeGdprConsent() {
  Storage& storage = Storage::instance();
  storage.consetWasGranted = false;
  storage.save();
  Mediation().RevokeConsent();
  SdkHooks::ShowConsentPopup();
}

}  // namespace sdk
