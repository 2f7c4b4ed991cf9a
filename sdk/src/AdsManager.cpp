/*
 * Ads are taken from start-up through loading, pacing and showing to the answer given to the
 * caller. StartUp waits for the mediation SDK and for consent, subscribes the event handlers and
 * hands over to AfterStart, which opens the gate for show requests. FetchLoop makes the load
 * requests, driven by a flag in each slot that the handlers and the watchdog raise. A show request
 * passes Pace, is recorded, and goes out through Present; the mediation events then finish it in
 * Close or Failed. Interstitial and rewarded share this code through AdSlot, whose unit holds the
 * mediation calls for its kind.
 */
#include "AdsManager.h"

#include <algorithm>
#include <utility>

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
// With no SDK object the routine is not started at all.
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
  // An id from the game's configuration wins; the remote placement fills in for an empty one. The
  // same holds for the next two.
  bannerAdUnitId = config.bannerAdUnitId.empty() ? settings.banner_placement : config.bannerAdUnitId;
  interstitialAdUnitId =
      config.interstitialAdUnitId.empty() ? settings.interstitial_placement : config.interstitialAdUnitId;
  rewardedAdUnitId = config.rewardedAdUnitId.empty() ? settings.rewarded_placement : config.rewardedAdUnitId;

  // Installed before Initialize, so the notification cannot arrive without a listener.
  Mediation().SetInitializedListener([this] { mediationInitialized = true; });
  // Offline and without stored consent the popup opens at once, ahead of the waits below, which
  // need answers from the mediation SDK.
  if (!SdkServices::Get().device().NetworkReachable() && !Storage::instance().consetWasGranted)
    SdkHooks::ShowConsentPopup();
  Mediation().Initialize(rewardedAdUnitId, MediationLogLevel::None);
  co_await engine::Until([this] { return mediationInitialized && Mediation().IsInitialized(); });
  // An empty optional means it is not yet known whether consent applies; start-up stays here until
  // it is.
  co_await engine::Until([this] { return shouldShowGdprPopup().has_value(); });
  // Consent stored by an earlier run is passed to the network again without asking the player;
  // otherwise the popup opens.
  if (shouldShowGdprPopup() == true) {
    waitingForConsent_ = true;
    if (!Storage::instance().consetWasGranted)
      SdkHooks::ShowConsentPopup();
    else
      grantGdprConsent();
    // A refusal answers it too: the network keeps serving, without personalising.
    co_await engine::Until([this] { return shouldShowGdprPopup() != true || consentDeclined_; });
    // While this flag was set, NotReady gave "no_consent" as the reason; from here it gives
    // "not_loaded" until AfterStart runs.
    waitingForConsent_ = false;
  }

  Mediation().PrepareBanner(bannerAdUnitId);
  Mediation().PrepareInterstitial(interstitialAdUnitId);
  Mediation().PrepareRewarded(rewardedAdUnitId);
  SubscribeEvents();
  // All three clocks start together, so the cooldowns also count from start-up. Ready at 1000 with
  // skip_after_interstitial 30, a request at 1030 is still held and one at 1031 passes that rule,
  // though no interstitial has been shown yet.
  startedAt = interstitial.lastShowedAt = rewarded.lastShowedAt = Now();
  StartOnSdkObject(AfterStart());
}

engine::Routine AdsManager::AfterStart() {
  initialized = true;
  engine::trace::Write("sdk_ads_ready");
  fetchInterstitial();
  fetchRewarded();
  // The first flag says showBanner was called too early; the second says a routine is already
  // waiting for that banner, so a second must not start.
  if (!shouldShowBannerAfterInit || bannerWaiting_) co_return;
  co_await BannerAfterDelay();
}

// The one road of a banner asked for too early, before start-up or after it: the delay, then the
// rate popup flag, then the banner. A second early request joins the waiting one.
engine::Routine AdsManager::BannerAfterDelay() {
  // Raised before the first wait, so that showBanner calls made meanwhile do not start another
  // routine.
  bannerWaiting_ = true;
  co_await engine::Until([this] { return Utils::AppTime() >= bannerLoadDelay; });
  if (!Storage::instance().rateAppPopupWasShowed) {
    // The banner asked for still waits: said once, when this is what it waits for.
    AdDecision decision = NotReady("banner", "banner");
    decision.reason = "rate_us_not_seen";
    decision.sinceStart = (long long)Utils::AppTime();
    Record(decision, nullptr, false);
  }
  co_await engine::Until([] { return Storage::instance().rateAppPopupWasShowed; });
  // Lowered before the call below, which now finds the delay over and the core initialized and so
  // does not queue again.
  bannerWaiting_ = false;
  showBanner();
}

// The application is suspended while either slot is on screen, and the hook is called just when
// that combined state changes. If one slot leaves while the other is still up, before and after
// are both true and nothing is resumed. Reaching the screen also ends presenting, so a later
// failure counts as a failed load.
void AdsManager::SetOnScreen(AdSlot& slot, bool now) {
  if (now) slot.presenting = false;
  const bool before = interstitial.onScreen || rewarded.onScreen;
  slot.onScreen = now;
  const bool after = interstitial.onScreen || rewarded.onScreen;
  if (before != after) SdkHooks::SuspendApplication(after);
}

void AdsManager::Close(AdSlot& slot, bool result) {
  slot.presenting = false;
  SetOnScreen(slot, false);  // the caller's callback finds the game running
  slot.shouldFetch = true;
  // Both are taken out of the slot before the call, because the callback may ask for another
  // advertisement and store its own here. It also means a second Close finds nothing to call, so a
  // request is answered once at most.
  auto callback = std::exchange(slot.callback, nullptr);
  const auto owner = std::exchange(slot.owner, std::nullopt);
  if (!callback) return;
  // A request made without an owner skips this test and gets its answer.
  if (owner && !engine::Object::IsAlive(*owner)) {
    engine::LogInfo("Zarvek: the ", &slot == &interstitial ? "interstitial" : "rewarded video",
                    " closed after the object that asked for it was destroyed; its callback is dropped");
    return;
  }
  callback(result);
}

void AdsManager::ReportLoaded(AdSlot& slot) {
  slot.lastLoadFailed = false;
  // The value reported is the load time in whole seconds since the last fetch.
  AnalyticsEvent::Report(slot.Event("loaded"), int(Now() - slot.lastFetchAt));
}

void AdsManager::Failed(AdSlot& slot, const std::string& error) {
  // A show that fails says nothing of the network's fill; a load that fails does.
  slot.lastLoadFailed = !std::exchange(slot.presenting, false);
  SetOnScreen(slot, false);
  AnalyticsEvent::Report(slot.Event("error"), 0, 0, error);
  // FetchLoop picks this up on a later pass, which makes the retry.
  slot.shouldFetch = true;
}

// The handlers are built as one set because SetEvents replaces all of them. They capture this, and
// the place they count impressions for is the slot's lastPlace, set by Present.
void AdsManager::SubscribeEvents() {
  MediationEvents events;
  events.bannerLoaded = [](float height) {
    // Padding is added in banner units before scaling: height 50 with padding 10 at a scale of 2
    // gives 120 pixels. A negative padding larger than the height gives 0.
    const float pixels =
        std::max(0.0f, engine::Screen::dpiScale() * (height + float(Settings().banner_bg_padding)));
    const std::string color = Settings().banner_bg_color.empty() ? "#FFFFFF" : Settings().banner_bg_color;
    SdkHooks::ShowBannerPanel(pixels, color);
  };
  // The hold starts when the advertisement is on screen, not when it is asked for: a show that
  // never happens must not leave the game frozen.
  events.interstitialShown = [this] {
    SetOnScreen(interstitial, true);
    interstitial.lastShowedAt = Now();
    updateImpression(interstitial.lastPlace);
    // The next interstitial is asked for while this one is still on screen.
    fetchInterstitial();
  };
  events.interstitialLoaded = [this] { ReportLoaded(interstitial); };
  // The false carries no meaning for an interstitial; the wrapper made in showInterstitial drops
  // it.
  events.interstitialDismissed = [this] { Close(interstitial, false); };
  events.interstitialExpired = [this] { fetchInterstitial(); };
  events.interstitialFailed = [this](const std::string& error) { Failed(interstitial, error); };
  events.rewardedLoaded = [this] { ReportLoaded(rewarded); };
  events.rewardedFailed = [this](const std::string& error) { Failed(rewarded, error); };
  // The caller waits for its answer (a retry button stays dead meanwhile): a show that failed
  // answers "no reward", once.
  events.rewardedFailedToPlay = [this](const std::string& error) {
    // Failed must come before Close: it reads presenting to see that a show failed, and Close
    // clears that flag. The other way round this would be logged as missing fill.
    Failed(rewarded, error);
    Close(rewarded, false);
  };
  events.rewardedExpired = [this] { fetchRewarded(); };
  events.rewardedShown = [this] { SetOnScreen(rewarded, true); };
  // The cooldown and the impression count start from the earned reward, not from the video
  // appearing, so a video closed early changes neither.
  events.rewardedReceivedReward = [this] {
    rewarded.lastShowedAt = Now();
    wasRewarded = true;
    updateImpression(rewarded.lastPlace);
  };
  // wasRewarded was cleared by showRewarded and is true here if the reward event came in between.
  events.rewardedClosed = [this] { Close(rewarded, wasRewarded); };
  Mediation().SetEvents(std::move(events));
}

// A lastFetchAt of 0 means nothing was fetched yet, and the slot then counts as not loaded
// whatever the mediation SDK says.
bool AdsManager::IsLoaded(const AdSlot& slot) {
  return slot.lastFetchAt != 0 && (Mediation().*slot.unit.isLoaded)();
}

// Asks again for a load that has taken too long; zero or negative seconds switch it off. With 30
// seconds and a fetch at 100, nothing happens at 130, and at 131 the flag is raised. FetchIfWanted
// in the same pass then requests again and restarts the clock.
void AdsManager::Watchdog(AdSlot& slot, int seconds, long long now) {
  if (seconds <= 0 || IsLoaded(slot) || now - slot.lastFetchAt <= seconds) return;
  AnalyticsEvent::Report(slot.Event("watchdog"));
  slot.shouldFetch = true;
}

// Fetches of one slot are at least one whole second apart; a wish that comes sooner keeps its flag
// for a later pass.
void AdsManager::FetchIfWanted(AdSlot& slot, long long now) {
  if (!slot.shouldFetch || now - slot.lastFetchAt < 1) return;
  AnalyticsEvent::Report(slot.Event("fetch"));
  // An advertisement that is already loaded is not requested again, yet the wish counts as served
  // and the clock restarts.
  if (!(Mediation().*slot.unit.isLoaded)()) (Mediation().*slot.unit.request)();
  slot.lastFetchAt = now;
  slot.shouldFetch = false;
}

// Both watchdogs look before either kind is fetched, so their reports keep that order.
engine::Routine AdsManager::FetchLoop() {
  while (true) {
    // This waits for the mediation SDK's notification, not for the initialized flag that gates
    // show requests.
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

// Repeats of a place's latest event are dropped, so polling a place does not flood the analytics.
// For one place, ads_skip, ads_skip, ads_off, ads_skip gives three reports.
void AdsManager::trackPlaceEvent(const std::string& place, const std::string& eventName) {
  auto it = placesLastEvent.find(place);
  if (it != placesLastEvent.end() && it->second == eventName) return;
  placesLastEvent[place] = eventName;
  AnalyticsEvent::Report(eventName, 0, 0, place);
}

// The full result stays in pacing_, where the caller fills in the kind and records it; the next
// call overwrites it. Asking has effects: it may send a report and count a request for the group.
bool AdsManager::shouldSkipPlace(const std::string& place) {
  pacing_ = Pace(place);
  if (!pacing_.report.empty()) trackPlaceEvent(pacing_.reportFor, pacing_.report);
  return pacing_.skip;
}

// The rules in the order they are asked; the first that holds decides.
AdsManager::Pacing AdsManager::Pace(const std::string& place) {
  Pacing pacing;
  AdDecision& d = pacing.decision;
  d.placement = place;
  // Fills in a refusal and returns a copy of it. The names argument is what the analytics report
  // is about: the place, or the group when that is what was not found.
  auto hold = [&](const char* reason, const char* report, const std::string& names) {
    pacing.skip = true;
    d.reason = reason;
    pacing.report = report;
    pacing.reportFor = names;
    if (std::string(reason) == "disabled") d.detail = report;
    return pacing;
  };
  // Until the remote configuration is ready, no rule is applied and the request passes.
  if (!RemoteConfigManager::Get().initialized) return pacing;
  const RemoteConfig& config = Zarvek::remoteConfig();
  const RemoteConfigAdsPlace* p = config.FindPlace(place);
  if (!p) return hold("disabled", "ads_place_not_found", place);
  if (p->status == ADS_PLACE_STATUS_OFF) return hold("disabled", "ads_off", place);
  // This status passes over every group rule below, so the decision carries no group and no
  // figures.
  if (p->status == ADS_PLACE_STATUS_ALWAYS) return pacing;
  // A status that is none of the known ones refuses the request. The report stays empty, so the
  // log shows it but analytics does not.
  if (p->status != ADS_PLACE_STATUS_SKIP) {
    pacing.skip = true;
    d.reason = "disabled";
    d.detail = "status " + Utils::ClipForLog(p->status);
    return pacing;
  }
  d.group = p->group;
  const RemoteConfigAdsGroup* g = config.FindGroup(p->group);
  if (!g) return hold("disabled", "ads_group_not_found", p->group);
  const long long now = Now();
  d.sinceStart = now - startedAt;
  // The bound is inclusive: with skip_after_start 60, a request 60 seconds after start is held and
  // one at 61 goes on to the next rule.
  if (d.sinceStart <= g->skip_after_start) {
    d.limit = g->skip_after_start;
    return hold("first_minute", "ads_skip_start", place);
  }
  if (g->force_impression_every > 0) {
    int count = placeRequests.count(g->group) ? placeRequests[g->group] : 0;
    const long long last = placeLastRequest.count(g->group) ? placeLastRequest[g->group] : 0;
    // Requests less than two whole seconds apart count as one. An isRewardedAvailable followed at
    // once by showRewarded therefore sees the same count and gets the same forced answer.
    if (now - last > 1) {
      ++count;
      placeRequests[g->group] = count;
      placeLastRequest[g->group] = now;
    }
    d.requests = count;
    // With a value of 3, the counts 1 and 2 go on to the cooldowns and 3 is let through. That
    // passes over the cooldowns and the period limit, but not the start rule above.
    // updateImpression sets the count back to 0.
    if (count % g->force_impression_every == 0) {
      d.reason = "forced_impression";
      d.limit = g->force_impression_every;
      pacing.report = "ads_force_impression";
      pacing.reportFor = place;
      return pacing;
    }
  }
  d.sinceInterstitial = now - interstitial.lastShowedAt;
  d.sinceReward = now - rewarded.lastShowedAt;
  // Both cooldowns send the same analytics report; the reason in the decision tells them apart.
  if (d.sinceInterstitial <= g->skip_after_interstitial) {
    d.limit = g->skip_after_interstitial;
    return hold("cooldown_after_interstitial", "ads_skip", place);
  }
  if (d.sinceReward <= g->skip_after_rewarded) {
    d.limit = g->skip_after_rewarded;
    return hold("cooldown_after_reward", "ads_skip", place);
  }
  // A duration below one second means the group has no period limit.
  if (g->skip_period_duration < 1) return pacing;
  Storage& storage = Storage::instance();
  // The count test comes first because indexing a missing key would insert an entry into the
  // stored map. A group without an entry reads as a period that ended at 0.
  const long long end = storage.adsGroupPeriodEnds.count(g->group) ? storage.adsGroupPeriodEnds[g->group] : 0;
  const int shown =
      storage.adsGroupPeriodImpressions.count(g->group) ? storage.adsGroupPeriodImpressions[g->group] : 0;
  if (end < now) return pacing;  // the period is over
  d.periodCount = shown;
  d.periodLimit = g->skip_period_limit;
  // With a limit of 3, a request after two impressions passes and one after three is held.
  if (shown < g->skip_period_limit) return pacing;
  d.limit = g->skip_period_limit;
  return hold("period_limit", "ads_skip_period", place);
}

// The default reason "shown" gives way to a load reason when a slot is passed and nothing was
// shown; a reason set by a rule is kept. Callers pass nullptr when loading played no part in the
// answer.
void AdsManager::Record(AdDecision decision, const AdSlot* slot, bool shown) {
  decision.shown = shown;
  if (!shown && slot && decision.reason == "shown")
    decision.reason = slot->lastLoadFailed ? "no_fill" : "not_loaded";
  lastDecision_ = decision;
  log_.Write(decision);
}

// A request before the core is ready: it waits for the player's consent, or for its start.
AdDecision AdsManager::NotReady(const std::string& place, const char* kind) const {
  AdDecision decision;
  decision.placement = place;
  decision.kind = kind;
  decision.reason = waitingForConsent_ ? "no_consent" : "not_loaded";
  return decision;
}

// Counts one impression for the group of the place; a place or group missing from the
// configuration counts nothing.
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
  int shown =
      storage.adsGroupPeriodImpressions.count(g->group) ? storage.adsGroupPeriodImpressions[g->group] : 0;
  // The first impression after a period has ended opens the next one. With a duration of 3600, an
  // impression at 10000 sets the end to 13600; later ones up to and including 13600 add to the
  // count, and one at 13601 starts again from 1.
  if (end < now) {
    storage.adsGroupPeriodEnds[g->group] = now + g->skip_period_duration;
    shown = 1;
  } else {
    ++shown;
  }
  // Keeps a stored count that was zero or negative from leaving the group below one after an
  // impression.
  storage.adsGroupPeriodImpressions[g->group] = std::max(1, shown);
  storage.save();
}

// The slot is filled in completely before the show is asked for, because the event handlers read
// the callback, place and presenting flag from it. The owner is kept by id, not by pointer, so
// that Close can ask whether it still exists.
void AdsManager::Present(AdSlot& slot, const std::string& place, std::function<void(bool)> callback,
                         const engine::Object* owner) {
  trackPlaceEvent(place, slot.Event("tag"));
  slot.callback = std::move(callback);
  slot.owner = owner ? std::optional(owner->Id()) : std::nullopt;
  slot.lastPlace = place;
  slot.presenting = true;
  (Mediation().*slot.unit.show)();
}

// True means the show was requested, not that it reached the screen; the callback runs when the
// slot closes. On false the callback is not kept and is not called.
bool AdsManager::showInterstitial(const std::string& place, std::function<void()> onCloseCallback,
                                  const engine::Object* owner) {
  if (!initialized) {
    Record(NotReady(place, interstitial.kind), nullptr, false);
    return false;
  }
  // Pacing comes before the loaded check, so a request with nothing loaded still counts towards
  // the forced impression.
  const bool skip = shouldSkipPlace(place);
  pacing_.decision.kind = interstitial.kind;
  if (skip) {
    Record(pacing_.decision, nullptr, false);
    return false;
  }
  if (!hasInterstitial()) {
    trackPlaceEvent(place, "interstitial_not_loaded");
    Record(pacing_.decision, &interstitial, false);
    return false;
  }
  Record(pacing_.decision, &interstitial, true);
  std::function<void(bool)> callback;
  // An empty callback is not wrapped: the wrapper itself would look callable to Close, and calling
  // the empty function inside it would throw.
  if (onCloseCallback) callback = [onClose = std::move(onCloseCallback)](bool) { onClose(); };
  Present(interstitial, place, std::move(callback), owner);
  return true;
}

// A "no" here is the request's answer and is logged; a "yes" is logged by the show that follows.
bool AdsManager::isRewardedAvailable(const std::string& place) {
  if (!initialized) {
    Record(NotReady(place, rewarded.kind), nullptr, false);
    return false;
  }
  // This runs the same rules as showRewarded, including the request count.
  const bool skip = shouldSkipPlace(place);
  pacing_.decision.kind = rewarded.kind;
  if (skip) {
    Record(pacing_.decision, nullptr, false);
    return false;
  }
  const bool available = hasRewarded();
  if (!available) {
    trackPlaceEvent(place, "rewarded_not_loaded");
    Record(pacing_.decision, &rewarded, false);
  }
  return available;
}

// Neither early return calls the callback; it is stored, and later answered by Close, once the
// request passes pacing. Whether a video is loaded is not checked here, which is what
// isRewardedAvailable is for.
void AdsManager::showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback,
                              const engine::Object* owner) {
  if (!initialized) {
    Record(NotReady(place, rewarded.kind), nullptr, false);
    return;
  }
  const bool skip = shouldSkipPlace(place);
  pacing_.decision.kind = rewarded.kind;
  Record(pacing_.decision, &rewarded, !skip);
  if (skip) return;
  // Cleared before the show, or a reward from the previous video would count for this one.
  wasRewarded = false;
  Present(rewarded, place, std::move(onCloseCallback), owner);
}

// Shows the banner now or remembers that it is wanted. The decision starts as not ready and is
// changed as the checks go: with a delay of 30, a call at 12.7 seconds is logged as "banner_delay"
// with since_start 12 and limit 30.
void AdsManager::showBanner() {
  AdDecision decision = NotReady("banner", "banner");
  decision.sinceStart = (long long)Utils::AppTime();
  if (Utils::AppTime() < bannerLoadDelay) {
    decision.reason = "banner_delay";
    decision.limit = (long long)bannerLoadDelay;
  }
  if (initialized && Utils::AppTime() >= bannerLoadDelay) {
    // A disabled banner is not queued, so the request ends here.
    if (Settings().banner_disabled == 1) {
      decision.reason = "disabled";
      decision.detail = "banner_disabled";
      Record(decision, nullptr, false);
      return;
    }
    decision.reason = "shown";
    Record(decision, nullptr, true);
    // The view is created once and reused after a hide. Calling again while the banner shows
    // records the request and does nothing else.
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
  Record(decision, nullptr, false);
  // Before start-up is done, AfterStart reads this flag. After it, the waiting routine is started
  // here, unless one is already running.
  shouldShowBannerAfterInit = true;
  if (initialized && !bannerWaiting_) StartOnSdkObject(BannerAfterDelay());
}

// The created view is kept, so the next showBanner just shows it again. The panel behind it is
// hidden too.
void AdsManager::hideBanner() {
  if (!bannerWasCreated || !bannerIsShowing) return;
  bannerIsShowing = false;
  Mediation().HideBanner();
  SdkHooks::HideBannerPanel();
}

std::optional<bool> AdsManager::isGdprApplicable() const {
  switch (Mediation().ConsentApplies()) {
    case ConsentApplicability::Unknown:
      return std::nullopt;
    case ConsentApplicability::Yes:
      return true;
    case ConsentApplicability::No:
      return false;
  }
  return std::nullopt;
}

// Three answers: empty while applicability is unknown, false when no question is needed, true when
// the player should be asked. Denied asks again just as Unknown does; the remaining statuses do
// not.
std::optional<bool> AdsManager::shouldShowGdprPopup() const {
  const std::optional<bool> applies = isGdprApplicable();
  if (!applies) return std::nullopt;
  if (!*applies) return false;
  const ConsentStatus status = Mediation().CurrentConsentStatus();
  return status == ConsentStatus::Unknown || status == ConsentStatus::Denied;
}

// The stored flag lets a later StartUp grant again without the popup. A StartUp waiting for the
// answer goes on once the mediation SDK's status no longer calls for the popup.
void AdsManager::grantGdprConsent() {
  Storage& storage = Storage::instance();
  storage.consetWasGranted = true;
  storage.save();
  Mediation().GrantConsent();
}

void AdsManager::declineGdprConsent() {
  // StartUp needs this flag to go on: a Denied status still makes shouldShowGdprPopup true, so the
  // status alone would not end its wait.
  consentDeclined_ = true;
  Storage& storage = Storage::instance();
  storage.consetWasGranted = false;
  storage.save();
  Mediation().RevokeConsent();
}

// Withdraws consent as a refusal does, but asks again straight away and leaves consentDeclined_ as
// it was.
void AdsManager::revokeGdprConsent() {
  Storage& storage = Storage::instance();
  storage.consetWasGranted = false;
  storage.save();
  Mediation().RevokeConsent();
  SdkHooks::ShowConsentPopup();
}

}  // namespace sdk
