#include "AdsManager.h"

#include <algorithm>

#include "AnalyticsEvent.h"
#include "RemoteConfigManager.h"
#include "SdkServices.h"
#include "Storage.h"
#include "Utils.h"
#include "ZarvekBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "sdk/SdkHooks.h"
#include "sdk/Zarvek.h"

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
  bannerAdUnitId = config.bannerAdUnitId.empty() ? settings.banner_placement : config.bannerAdUnitId;
  interstitialAdUnitId = config.interstitialAdUnitId.empty() ? settings.interstitial_placement : config.interstitialAdUnitId;
  rewardedAdUnitId = config.rewardedAdUnitId.empty() ? settings.rewarded_placement : config.rewardedAdUnitId;

  Mediation().SetInitializedListener([this] { mediationInitialized = true; });
  if (!SdkServices::Get().device().NetworkReachable() && !Storage::instance().consetWasGranted)
    SdkHooks::ShowConsentPopup();
  Mediation().Initialize(rewardedAdUnitId, MediationLogLevel::None);
  co_await engine::Until([this] { return mediationInitialized && Mediation().IsInitialized(); });
  co_await engine::Until([this] { return shouldShowGdprPopup().has_value(); });
  if (shouldShowGdprPopup() == true) {
    if (!Storage::instance().consetWasGranted) SdkHooks::ShowConsentPopup();
    else grantGdprConsent();
    // A refusal answers it too: the network keeps serving, without personalising.
    co_await engine::Until([this] { return shouldShowGdprPopup() != true || consentDeclined_; });
  }

  Mediation().PrepareBanner(bannerAdUnitId);
  Mediation().PrepareInterstitial(interstitialAdUnitId);
  Mediation().PrepareRewarded(rewardedAdUnitId);
  SubscribeEvents();
  startedAt = interstitial.lastShowedAt = rewarded.lastShowedAt = Now();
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
  bannerWaiting_ = false;
  showBanner();
}

void AdsManager::SetOnScreen(AdSlot& slot, bool now) {
  const bool before = interstitial.onScreen || rewarded.onScreen;
  slot.onScreen = now;
  const bool after = interstitial.onScreen || rewarded.onScreen;
  if (before != after) SdkHooks::SuspendApplication(after);
}

void AdsManager::Close(AdSlot& slot, bool result) {
  SetOnScreen(slot, false);  // the caller's callback finds the game running
  slot.shouldFetch = true;
  auto callback = std::exchange(slot.callback, nullptr);
  const auto owner = std::exchange(slot.owner, std::nullopt);
  if (!callback) return;
  if (owner && !engine::Object::IsAlive(*owner)) {
    engine::LogInfo("Zarvek: the ", &slot == &interstitial ? "interstitial" : "rewarded video",
                    " closed after the object that asked for it was destroyed; its callback is dropped");
    return;
  }
  callback(result);
}

void AdsManager::ReportLoaded(const AdSlot& slot) {
  AnalyticsEvent::Report(slot.Event("loaded"), int(Now() - slot.lastFetchAt));
}

void AdsManager::Failed(AdSlot& slot, const std::string& error) {
  SetOnScreen(slot, false);
  AnalyticsEvent::Report(slot.Event("error"), 0, 0, error);
  slot.shouldFetch = true;
}

void AdsManager::SubscribeEvents() {
  MediationEvents events;
  events.bannerLoaded = [](float height) {
    const float pixels = std::max(0.0f, engine::Screen::dpiScale() * (height + float(Settings().banner_bg_padding)));
    const std::string color = Settings().banner_bg_color.empty() ? "#FFFFFF" : Settings().banner_bg_color;
    SdkHooks::ShowBannerPanel(pixels, color);
  };
  // The hold starts when the advertisement is on screen, not when it is asked for: a show that
  // never happens must not leave the game frozen.
  events.interstitialShown = [this] {
    SetOnScreen(interstitial, true);
    interstitial.lastShowedAt = Now();
    updateImpression(interstitial.lastPlace);
    fetchInterstitial();
  };
  events.interstitialLoaded = [this] { ReportLoaded(interstitial); };
  events.interstitialDismissed = [this] { Close(interstitial, false); };
  events.interstitialExpired = [this] { fetchInterstitial(); };
  events.interstitialFailed = [this](const std::string& error) { Failed(interstitial, error); };
  events.rewardedLoaded = [this] { ReportLoaded(rewarded); };
  events.rewardedFailed = [this](const std::string& error) { Failed(rewarded, error); };
  // The caller waits for its answer (a retry button stays dead meanwhile): a show that failed
  // answers "no reward", once.
  events.rewardedFailedToPlay = [this](const std::string& error) {
    Failed(rewarded, error);
    Close(rewarded, false);
  };
  events.rewardedExpired = [this] { fetchRewarded(); };
  events.rewardedShown = [this] { SetOnScreen(rewarded, true); };
  events.rewardedReceivedReward = [this] {
    rewarded.lastShowedAt = Now();
    wasRewarded = true;
    updateImpression(rewarded.lastPlace);
  };
  events.rewardedClosed = [this] { Close(rewarded, wasRewarded); };
  Mediation().SetEvents(std::move(events));
}

bool AdsManager::IsLoaded(const AdSlot& slot) {
  return slot.lastFetchAt != 0 && (Mediation().*slot.unit.isLoaded)();
}

void AdsManager::Watchdog(AdSlot& slot, int seconds, long long now) {
  if (seconds <= 0 || IsLoaded(slot) || now - slot.lastFetchAt <= seconds) return;
  AnalyticsEvent::Report(slot.Event("watchdog"));
  slot.shouldFetch = true;
}

void AdsManager::FetchIfWanted(AdSlot& slot, long long now) {
  if (!slot.shouldFetch || now - slot.lastFetchAt < 1) return;
  AnalyticsEvent::Report(slot.Event("fetch"));
  if (!(Mediation().*slot.unit.isLoaded)()) (Mediation().*slot.unit.request)();
  slot.lastFetchAt = now;
  slot.shouldFetch = false;
}

// Both watchdogs look before either kind is fetched, so their reports keep that order.
engine::Routine AdsManager::FetchLoop() {
  while (true) {
    if (mediationInitialized) {
      const RemoteConfigAdsSettings settings = Settings();
      const long long now = Now();
      Watchdog(interstitial, settings.watchdog_interstitial, now);
      Watchdog(rewarded, settings.watchdog_rewarded, now);
      FetchIfWanted(interstitial, now);
      FetchIfWanted(rewarded, now);
    }
    co_await engine::Seconds(kFetchInterval);
  }
}

void AdsManager::trackPlaceEvent(const std::string& place, const std::string& eventName) {
  auto it = placesLastEvent.find(place);
  if (it != placesLastEvent.end() && it->second == eventName) return;
  placesLastEvent[place] = eventName;
  AnalyticsEvent::Report(eventName, 0, 0, place);
}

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
  if (now - startedAt <= g->skip_after_start) {
    trackPlaceEvent(place, "ads_skip_start");
    return true;
  }
  if (g->force_impression_every > 0) {
    int count = placeRequests.count(g->group) ? placeRequests[g->group] : 0;
    const long long last = placeLastRequest.count(g->group) ? placeLastRequest[g->group] : 0;
    if (now - last > 1) {
      ++count;
      placeRequests[g->group] = count;
      placeLastRequest[g->group] = now;
    }
    if (count % g->force_impression_every == 0) {
      trackPlaceEvent(place, "ads_force_impression");
      return false;
    }
  }
  if (now - interstitial.lastShowedAt <= g->skip_after_interstitial ||
      now - rewarded.lastShowedAt <= g->skip_after_rewarded) {
    trackPlaceEvent(place, "ads_skip");
    return true;
  }
  if (g->skip_period_duration < 1) return false;
  Storage& storage = Storage::instance();
  const long long end = storage.adsGroupPeriodEnds.count(g->group) ? storage.adsGroupPeriodEnds[g->group] : 0;
  const int shown = storage.adsGroupPeriodImpressions.count(g->group) ? storage.adsGroupPeriodImpressions[g->group] : 0;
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
  if (end < now) {
    storage.adsGroupPeriodEnds[g->group] = now + g->skip_period_duration;
    shown = 1;
  } else {
    ++shown;
  }
  storage.adsGroupPeriodImpressions[g->group] = std::max(1, shown);
  storage.save();
}

void AdsManager::Present(AdSlot& slot, const std::string& place, std::function<void(bool)> callback,
                         const engine::Object* owner) {
  trackPlaceEvent(place, slot.Event("tag"));
  slot.callback = std::move(callback);
  slot.owner = owner ? std::optional(owner->Id()) : std::nullopt;
  slot.lastPlace = place;
  (Mediation().*slot.unit.show)();
}

bool AdsManager::showInterstitial(const std::string& place, std::function<void()> onCloseCallback,
                                  const engine::Object* owner) {
  if (!initialized) return false;
  if (shouldSkipPlace(place)) return false;
  if (!hasInterstitial()) {
    trackPlaceEvent(place, "interstitial_not_loaded");
    return false;
  }
  std::function<void(bool)> callback;
  if (onCloseCallback) callback = [onClose = std::move(onCloseCallback)](bool) { onClose(); };
  Present(interstitial, place, std::move(callback), owner);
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
  wasRewarded = false;
  Present(rewarded, place, std::move(onCloseCallback), owner);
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
  return status == ConsentStatus::Unknown || status == ConsentStatus::Denied;
}

void AdsManager::grantGdprConsent() {
  Storage& storage = Storage::instance();
  storage.consetWasGranted = true;
  storage.save();
  Mediation().GrantConsent();
}

void AdsManager::declineGdprConsent() {
  consentDeclined_ = true;
  Storage& storage = Storage::instance();
  storage.consetWasGranted = false;
  storage.save();
  Mediation().RevokeConsent();
}

void AdsManager::revokeGdprConsent() {
  Storage& storage = Storage::instance();
  storage.consetWasGranted = false;
  storage.save();
  Mediation().RevokeConsent();
  SdkHooks::ShowConsentPopup();
}

}  // namespace sdk
