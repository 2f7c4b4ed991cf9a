// The built-in test network behind the mediation interface: loads after a delay, can be told to
// have no fill, fail, expire or ask for consent, and shows what it serves on screen (TestAdOverlay):
// a banner strip, an interstitial a person closes once its close button appears, a rewarded video
// whose reward comes only when its countdown has run out. Runs without a person (headless runs,
// screenshots, tests) close a shown advertisement by themselves.
//
// Settings (command line, read when the network is made; times in seconds of application time):
//   ads-init-delay 0.5    ads-load-delay 2     ads-no-fill 0|1     ads-load-fail N (first N loads fail)
//   ads-expire 0 (never)  ads-consent no|yes|unknown (applicability once known)
//   ads-consent-delay 1   ads-consent-status unknown|denied|dnt|whitelist|consented
//   ads-show-time 5 (the rewarded countdown; a closing by itself comes then)
//   ads-no-reward 0|1 (a closing by itself comes before the countdown is over: no reward)
//   ads-auto-close 0|1 (default 1 in headless and screenshot runs, 0 in a window)
//   ads-close-delay 2 (until the close button appears)
//   ads-show-fail 0|1     ads-banner-height 50 (points)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/mediation/MediationSdk.h"
#include "sdk/mediation/TestAdOverlay.h"

namespace engine {
class Engine;
}

namespace sdk {

class TestNetwork final : public MediationSdk {
 public:
  struct Settings {
    double initDelay = 0.5;
    double loadDelay = 2;
    bool noFill = false;
    int loadFailures = 0;
    double expireAfter = 0;
    ConsentApplicability consentApplies = ConsentApplicability::No;
    double consentDelay = 1;
    ConsentStatus consentStatus = ConsentStatus::Unknown;
    double showTime = 5;
    bool noReward = false;
    bool autoClose = true;
    double closeDelay = 2;
    bool showFails = false;
    float bannerHeight = 50;

    /// The defaults above, overridden by the "ads-..." command-line settings; a window run waits
    /// for the person to close an advertisement unless "ads-auto-close 1" says otherwise.
    static Settings FromOptions();
  };

  /// Runs on the current engine's frame loop, which must outlive the network.
  explicit TestNetwork(Settings settings = Settings::FromOptions());
  ~TestNetwork() override;
  TestNetwork(const TestNetwork&) = delete;
  TestNetwork& operator=(const TestNetwork&) = delete;

  void SetInitializedListener(std::function<void()> listener) override;
  void Initialize(const std::string& adUnitId, MediationLogLevel logLevel) override;
  bool IsInitialized() const override { return initialized_; }

  void PrepareBanner(const std::string& adUnitId) override;
  void PrepareInterstitial(const std::string& adUnitId) override;
  void PrepareRewarded(const std::string& adUnitId) override;
  void SetEvents(MediationEvents events) override { events_ = std::move(events); }

  void CreateBanner() override;
  void ShowBanner() override;
  void HideBanner() override;

  void RequestInterstitial() override;
  bool IsInterstitialReady() const override { return interstitial_.state == Unit::State::Ready; }
  void ShowInterstitial() override;

  void RequestRewarded() override;
  bool IsRewardedLoaded() const override { return rewarded_.state == Unit::State::Ready; }
  void ShowRewarded() override;

  ConsentApplicability ConsentApplies() const override { return consentApplies_; }
  ConsentStatus CurrentConsentStatus() const override { return settings_.consentStatus; }
  void GrantConsent() override;
  void RevokeConsent() override;

  const Settings& settings() const { return settings_; }
  bool bannerVisible() const { return bannerVisible_; }
  /// What it shows on screen (tests press its close buttons).
  TestAdOverlay& overlay() { return overlay_; }
  /// Loads requested so far, per kind (tests).
  int interstitialRequests() const { return interstitial_.requests; }
  int rewardedRequests() const { return rewarded_.requests; }

 private:
  struct Unit {
    enum class State { Idle, Loading, Ready, Showing };
    State state = State::Idle;
    int requests = 0;
    int generation = 0;  // bumps on every state change, so stale timers do nothing
  };
  struct Timer {
    double due;
    std::function<void()> action;
  };

  double Now() const;
  void After(double seconds, std::function<void()> action);
  void Advance();
  void Request(Unit& unit, const char* kind, std::function<void()> loaded,
               std::function<void(const std::string&)> failed, std::function<void()> expired);
  void Trace(const char* unit, const char* event) const;
  void DismissInterstitial(int generation);
  void CloseRewarded(int generation);

  Settings settings_;
  engine::Engine* engine_;
  int hookId_ = 0;
  std::vector<Timer> timers_;
  std::function<void()> initializedListener_;
  MediationEvents events_;
  bool initializing_ = false;
  bool initialized_ = false;
  ConsentApplicability consentApplies_ = ConsentApplicability::Unknown;
  Unit interstitial_;
  Unit rewarded_;
  bool bannerCreated_ = false;
  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
  TestAdOverlay overlay_;
};

}  // namespace sdk
