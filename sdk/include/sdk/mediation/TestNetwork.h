// The built-in test network behind the mediation interface: loads after a delay, can be told to
// have no fill, fail, expire or ask for consent, and shows what it serves on screen (TestAdOverlay):
// a banner strip, an interstitial a person closes once its close button appears, a rewarded video
// whose reward comes only when its countdown has run out. Runs without a person (headless runs,
// screenshots, tests) close a shown advertisement by themselves.
// How it behaves is set by TestNetworkSettings.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/mediation/MediationSdk.h"
#include "sdk/mediation/TestNetworkSettings.h"

namespace engine {
class Engine;
}

namespace sdk {
class TestAdOverlay;
}

namespace sdk {

class TestNetwork final : public MediationSdk {
 public:
  using Settings = TestNetworkSettings;

  /// Runs on the current engine's frame loop, which must outlive the network.
  explicit TestNetwork(Settings settings = {});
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
  TestAdOverlay& overlay() { return *overlay_; }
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
  std::unique_ptr<TestAdOverlay> overlay_;
};

}  // namespace sdk
