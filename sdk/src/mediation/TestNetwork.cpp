/*
 * Plays the part of an ad network from within the engine's frame loop. Requests and shows don't
 * answer at once: they set timers with After(), and Advance(), hooked into the Animation phase,
 * runs the due ones, which report through the callbacks in events_. An interstitial or rewarded
 * unit goes from Idle through Loading and Ready to Showing and back to Idle. Each of these steps
 * raises the unit's generation, so a timer or overlay callback left over from an earlier step sees
 * another number and does nothing. settings_ decides the delays and which steps fail.
 */
#include "sdk/mediation/TestNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "mediation/TestAdOverlay.h"

namespace sdk {

TestNetwork::TestNetwork(Settings settings)
    : settings_(settings), engine_(engine::Engine::Current()), overlay_(std::make_unique<TestAdOverlay>()) {
  if (engine_)
    hookId_ = engine_->AddHook(engine::FramePhase::Animation, [this] { Advance(); });
  else
    engine::LogError("TestNetwork: made without an engine; its events will never arrive");
}

TestNetwork::~TestNetwork() {
  // The hook captures this, so it must not outlive the object. The stored pointer is used only
  // while that engine is still the current one.
  if (engine_ && engine::Engine::Current() == engine_) engine_->RemoveHook(hookId_);
}

double TestNetwork::Now() const { return engine_ ? engine_->time().unscaledTime : 0; }

// Even a delay of 0 never runs the action inside the caller: it waits for the next Advance(). An
// action added while Advance() runs its due timers waits for the call after that.
void TestNetwork::After(double seconds, std::function<void()> action) {
  timers_.push_back({Now() + seconds, std::move(action)});
}

void TestNetwork::Advance() {
  const double now = Now();
  // Handlers may add timers; take the due ones out first and run them in the order they were set.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    // The small tolerance absorbs rounding: a delay of 0.2 set at 0.1 is due at
    // 0.30000000000000004, and without it a frame at exactly 0.3 would miss it.
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  // The order is that of setting, not of due times: if a long frame passes both, a timer set first
  // for second 5 runs before one set later for second 3.
  for (auto& timer : due) timer.action();
  overlay_->Update(now);
}

void TestNetwork::Trace(const char* unit, const char* event) const {
  engine::trace::Write("ad_network", {{"unit", unit}, {"event", event}});
}

void TestNetwork::SetInitializedListener(std::function<void()> listener) {
  initializedListener_ = std::move(listener);
}

void TestNetwork::Initialize(const std::string& /*adUnitId*/, MediationLogLevel /*logLevel*/) {
  if (initializing_) return;
  initializing_ = true;
  // The listener is looked up when the timer fires, so it may still be set after Initialize() was
  // called.
  After(settings_.initDelay, [this] {
    initialized_ = true;
    Trace("sdk", "initialized");
    if (initializedListener_) initializedListener_();
  });
  // With Unknown no timer is set, so consentApplies_ keeps its initial value, as if the answer
  // never came.
  if (settings_.consentApplies != ConsentApplicability::Unknown)
    After(settings_.consentDelay, [this] { consentApplies_ = settings_.consentApplies; });
}

void TestNetwork::PrepareBanner(const std::string&) {}
void TestNetwork::PrepareInterstitial(const std::string&) {}
void TestNetwork::PrepareRewarded(const std::string&) {}

void TestNetwork::CreateBanner() {
  if (bannerCreated_) return;
  bannerCreated_ = true;
  After(settings_.loadDelay, [this] {
    if (settings_.noFill) {
      if (events_.bannerFailed) events_.bannerFailed("No fill");
      return;
    }
    Trace("banner", "loaded");
    bannerLoaded_ = true;
    // Carries out a ShowBanner() that came before the load finished.
    if (bannerVisible_) overlay_->ShowBanner(settings_.bannerHeight);
    if (events_.bannerLoaded) events_.bannerLoaded(settings_.bannerHeight);
  });
}

// Before the load is done this only records the wish in bannerVisible_, and the timer from
// CreateBanner() draws the banner later. Without a CreateBanner() first the call is ignored.
void TestNetwork::ShowBanner() {
  if (!bannerCreated_ || bannerVisible_) return;
  bannerVisible_ = true;
  if (bannerLoaded_) overlay_->ShowBanner(settings_.bannerHeight);
  Trace("banner", "shown");
}

void TestNetwork::HideBanner() {
  if (!bannerVisible_) return;
  bannerVisible_ = false;
  overlay_->HideBanner();
  Trace("banner", "hidden");
}

// The timers keep a reference to unit and the bare kind pointer, so both must live as long as this
// object: pass a member and a string literal.
void TestNetwork::Request(Unit& unit, const char* kind, std::function<void()> loaded,
                          std::function<void(const std::string&)> failed, std::function<void()> expired) {
  if (unit.state != Unit::State::Idle) return;  // already loading, loaded or on screen
  unit.state = Unit::State::Loading;
  // Counts from 0, so with loadFailures at 2 the requests 0 and 1 fail and the third succeeds.
  // noFill fails them regardless of the count.
  const int failIndex = unit.requests++;
  const int generation = ++unit.generation;
  After(settings_.loadDelay, [this, &unit, kind, generation, failIndex, loaded, failed, expired] {
    if (unit.generation != generation) return;
    const bool fails = settings_.noFill || failIndex < settings_.loadFailures;
    if (fails) {
      // The unit is Idle again before the handler is called, so the handler may request anew right
      // away.
      unit.state = Unit::State::Idle;
      ++unit.generation;
      Trace(kind, "failed");
      if (failed) failed(settings_.noFill ? "No fill" : "Load failed");
      return;
    }
    unit.state = Unit::State::Ready;
    // The expiry timer is tied to this number. On a first request loading is generation 1 and
    // ready is 2; a show makes it 3, so the expiry timer, still holding 2, leaves the ad on screen
    // alone. This also holds when the loaded handler shows the ad at once, before that timer is
    // even set.
    const int readyGeneration = ++unit.generation;
    Trace(kind, "loaded");
    if (loaded) loaded();
    // Zero or less means a loaded ad never expires.
    if (settings_.expireAfter > 0)
      After(settings_.expireAfter, [this, &unit, kind, readyGeneration, expired] {
        if (unit.generation != readyGeneration || unit.state != Unit::State::Ready) return;
        unit.state = Unit::State::Idle;
        ++unit.generation;
        Trace(kind, "expired");
        if (expired) expired();
      });
  });
}

void TestNetwork::RequestInterstitial() {
  Request(
      interstitial_, "interstitial",
      [this] {
        if (events_.interstitialLoaded) events_.interstitialLoaded();
      },
      [this](const std::string& e) {
        if (events_.interstitialFailed) events_.interstitialFailed(e);
      },
      [this] {
        if (events_.interstitialExpired) events_.interstitialExpired();
      });
}

// Showing without a ready ad is ignored with no event, unlike ShowRewarded(), which answers with a
// failure.
void TestNetwork::ShowInterstitial() {
  if (interstitial_.state != Unit::State::Ready) return;
  const int generation = ++interstitial_.generation;
  if (settings_.showFails) {
    // A failed show uses up the loaded ad: the next show needs a new request. The failure event
    // still comes from a timer, after this call has returned.
    interstitial_.state = Unit::State::Idle;
    After(0, [this] {
      if (events_.interstitialFailed) events_.interstitialFailed("Show failed");
    });
    return;
  }
  interstitial_.state = Unit::State::Showing;
  After(0, [this, generation] {
    if (interstitial_.generation != generation) return;
    Trace("interstitial", "shown");
    overlay_->ShowInterstitial(
        Now(), settings_.closeDelay, [this, generation] { DismissInterstitial(generation); },
        [this] {
          Trace("interstitial", "clicked");
          if (events_.interstitialClicked) events_.interstitialClicked();
        });
    if (events_.interstitialShown) events_.interstitialShown();
  });
  // Set after the show timer, so even with a showTime of 0 the ad is shown before it is dismissed.
  if (settings_.autoClose) After(settings_.showTime, [this, generation] { DismissInterstitial(generation); });
}

// Both the overlay's close callback and the auto-close timer lead here. The first one changes
// state and generation, so the second finds nothing to do and the dismissed event is sent once per
// show.
void TestNetwork::DismissInterstitial(int generation) {
  if (interstitial_.generation != generation || interstitial_.state != Unit::State::Showing) return;
  interstitial_.state = Unit::State::Idle;
  ++interstitial_.generation;
  overlay_->HideInterstitial();
  Trace("interstitial", "dismissed");
  if (events_.interstitialDismissed) events_.interstitialDismissed();
}

void TestNetwork::RequestRewarded() {
  Request(
      rewarded_, "rewarded",
      [this] {
        if (events_.rewardedLoaded) events_.rewardedLoaded();
      },
      [this](const std::string& e) {
        if (events_.rewardedFailed) events_.rewardedFailed(e);
      },
      [this] {
        if (events_.rewardedExpired) events_.rewardedExpired();
      });
}

void TestNetwork::ShowRewarded() {
  if (rewarded_.state == Unit::State::Showing) return;  // one video at a time
  // As a real network does, a show with nothing loaded fails (the caller waits for an answer).
  if (rewarded_.state != Unit::State::Ready) {
    After(0, [this] {
      if (events_.rewardedFailedToPlay) events_.rewardedFailedToPlay("Not loaded");
    });
    return;
  }
  const int generation = ++rewarded_.generation;
  if (settings_.showFails) {
    rewarded_.state = Unit::State::Idle;
    After(0, [this] {
      if (events_.rewardedFailedToPlay) events_.rewardedFailedToPlay("Show failed");
    });
    return;
  }
  rewarded_.state = Unit::State::Showing;
  After(0, [this, generation] {
    if (rewarded_.generation != generation) return;
    Trace("rewarded", "shown");
    overlay_->ShowRewarded(Now(), settings_.showTime, settings_.closeDelay,
                           [this, generation] { CloseRewarded(generation); });
    if (events_.rewardedShown) events_.rewardedShown();
  });
  // The countdown: watched to its end, the video earns its reward. Closing by itself, a run without
  // a person closes right then, or just before when told the video was not watched to the end.
  After(settings_.showTime, [this, generation] {
    // Closing the video before the countdown ends has already raised the generation, so an early
    // close earns no reward.
    if (rewarded_.generation != generation || rewarded_.state != Unit::State::Showing) return;
    // noReward counts only together with autoClose; when a person does the closing, staying to the
    // end earns the reward.
    const bool watched = !(settings_.autoClose && settings_.noReward);
    if (watched) {
      Trace("rewarded", "reward");
      overlay_->RewardEarned();
      if (events_.rewardedReceivedReward) events_.rewardedReceivedReward();
    }
    // Comes after the reward event, so a handler hears of the reward before the close.
    if (settings_.autoClose) CloseRewarded(generation);
  });
}

// Reached from the overlay's close callback or from the countdown. It decides nothing about the
// reward, and like DismissInterstitial() it lets only the first close through.
void TestNetwork::CloseRewarded(int generation) {
  if (rewarded_.generation != generation || rewarded_.state != Unit::State::Showing) return;
  rewarded_.state = Unit::State::Idle;
  ++rewarded_.generation;
  overlay_->HideRewarded();
  Trace("rewarded", "closed");
  if (events_.rewardedClosed) events_.rewardedClosed();
}

// What it serves from now on follows the answer: personalised only with consent.
void TestNetwork::GrantConsent() {
  settings_.consentStatus = ConsentStatus::Consented;
  engine::trace::Write("ad_consent", {{"personalised", true}});
}

void TestNetwork::RevokeConsent() {
  settings_.consentStatus = ConsentStatus::Denied;
  engine::trace::Write("ad_consent", {{"personalised", false}});
}

}  // namespace sdk
