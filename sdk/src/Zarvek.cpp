/*
 * Runs the SDK's start-up and gives the application one entry point to ads, consent, analytics and
 * localized texts. init creates the "[Zarvek]" object and starts two routines on it: one collects
 * device information, the other polls the managers' completion flags and moves the state from
 * Platform through RemoteConfig and Gdpr to Done. Each stage starts the work that the next one
 * waits for or uses. The state, the configuration and the results live in ZarvekState, one per
 * engine, and most public calls read it or forward to AdsManager or AnalyticsEvent.
 */
#include "sdk/Zarvek.h"

#include <algorithm>
#include <cmath>

#include "AdsManager.h"
#include "AnalyticsEvent.h"
#include "Plimvo.h"
#include "RemoteConfigManager.h"
#include "RuntimeInfoManager.h"
#include "SdkServices.h"
#include "Storage.h"
#include "Utils.h"
#include "ZarvekBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "sdk/SdkHooks.h"

namespace sdk {

namespace {

constexpr double kStartupStep = 0.1;   // seconds of game time between two steps of the start-up routine
constexpr double kFpsInterval = 20.0;  // seconds of application time between two frame-rate measurements

// remoteConfig holds the local configuration from init until the fetched one replaces it, and
// runtimeInfo stays empty until the Platform stage has finished.
struct ZarvekState final : engine::EngineService {
  explicit ZarvekState(engine::Engine&) {}
  ZarvekConfig config;
  std::optional<RuntimeInfo> runtimeInfo;
  RemoteConfig remoteConfig;
  engine::Ref<ZarvekBehaviour> instance;
  Zarvek::InitState initState = Zarvek::InitState::None;
};

ZarvekState& State() { return engine::Engine::Get().Service<ZarvekState>(); }

const char* StateName(Zarvek::InitState state) {
  switch (state) {
    case Zarvek::InitState::None:
      return "None";
    case Zarvek::InitState::Platform:
      return "Platform";
    case Zarvek::InitState::RemoteConfig:
      return "RemoteConfig";
    case Zarvek::InitState::Gdpr:
      return "Gdpr";
    case Zarvek::InitState::Done:
      return "Done";
  }
  return "?";
}

void SetState(Zarvek::InitState state) {
  // Stored before the trace is written, because initializedProgress reads the state from here.
  // Moving to RemoteConfig thus traces 0.5, not the 0.25 of the stage being left.
  State().initState = state;
  engine::trace::Write("sdk_state",
                       {{"state", StateName(state)}, {"progress", Zarvek::initializedProgress()}});
}

// Without a live SDK object the routine is dropped and never runs, so init sets the instance
// before its first call.
void StartOnSdkObject(engine::Routine routine) {
  if (ZarvekBehaviour* owner = Zarvek::instance()) owner->StartRoutine(std::move(routine));
}

// Halves go to the even neighbour.
int RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction > 0.5) return int(floor) + 1;
  if (fraction < 0.5) return int(floor);
  // 59.5 has the odd floor 59 and becomes 60; 60.5 has the even floor 60 and stays 60.
  return std::fmod(floor, 2.0) == 0 ? int(floor) : int(floor) + 1;
}

// Averages the frame rate over each interval by dividing the frames counted on the SDK object by
// the real time elapsed. With 1190 frames in 20 s the rate is 59.5: the analytics event gets the
// floor, 59, and the native call gets the rounded 60.
engine::Routine FrameRateRoutine() {
  double last = Utils::AppTime();
  // Starts the count at the same moment as `last`, so frames drawn during start-up do not inflate
  // the first average.
  if (ZarvekBehaviour* owner = Zarvek::instance()) owner->frames = 0;
  while (true) {
    co_await engine::RealSeconds(kFpsInterval);
    // Looked up again after every wait, because the object may have gone in the meantime; the
    // routine then ends.
    ZarvekBehaviour* owner = Zarvek::instance();
    if (!owner) co_return;
    const double now = Utils::AppTime();
    const double elapsed = now - last;
    // Too short a span gives no useful average and could divide by zero. Neither the count nor
    // `last` is reset, so these frames go into the next measurement.
    if (elapsed < 1) continue;
    const double fps = double(owner->frames) / elapsed;
    owner->frames = 0;
    last = now;
    if (fps > 0) {
      AnalyticsEvent::Report("fps", int(std::floor(fps)));
      SdkServices::Get().native().AverageFpsDesignEvent(RoundHalfEven(fps));
    }
  }
}

// A report whose file cannot be removed is remembered as sent, so it goes out once, not every start.
void ReportCrashes() {
  CrashReports& crashes = SdkServices::Get().crashes();
  Storage& storage = Storage::instance();
  // Becomes the new sent list: the ids that were reported, now or earlier, and whose files could
  // not be removed.
  std::vector<std::string> stillThere;
  bool changed = false;
  for (const CrashReports::Report& report : crashes.Pending()) {
    const auto& sent = storage.sentCrashReports;
    // Sent by an earlier start, so just the removal is tried again.
    if (std::find(sent.begin(), sent.end(), report.id) != sent.end()) {
      if (crashes.Remove(report.id))
        changed = true;
      else
        stillThere.push_back(report.id);
      continue;
    }
    // Reported before its file is removed, so a crash between the two steps leads to a second
    // report rather than a lost one.
    AnalyticsEvent::Report("crash_report", 0, 0, report.text);
    if (!crashes.Remove(report.id)) {
      engine::LogWarning("Zarvek: crash report ", Utils::ClipForLog(report.id),
                         " was sent but cannot be removed; it will not be sent again");
      stillThere.push_back(report.id);
      changed = true;
    }
  }
  // Ids whose files are gone are forgotten, so the list never grows past what is on disk.
  if (changed || stillThere.size() != storage.sentCrashReports.size()) {
    // The size test also catches ids that are no longer pending. If the list was a and b and just
    // b is still there and stuck, nothing set `changed`, but 1 differs from 2 and the shorter list
    // is saved. With no difference, the file is not written.
    storage.sentCrashReports = std::move(stillThere);
    storage.save();
  }
}

// Called once, from the Gdpr stage. The state is already Done here, so isInitialized() is true for
// everything this starts.
void FinishStartup() {
  StartOnSdkObject(AdsManager::Get().FetchLoop());
  StartOnSdkObject(FrameRateRoutine());
  Plimvo::init();
  SdkServices& services = SdkServices::Get();
  const ZarvekConfig& config = State().config;
  services.native().InitAttribution(config.attributionApiKey);
  // An empty game key turns the analytics service off; the other native calls are still made.
  if (!config.analyticsGameKey.empty())
    services.native().InitAnalyticsService(config.analyticsGameKey, config.analyticsGameSecret,
                                           State().runtimeInfo ? State().runtimeInfo->version : "");
  services.native().SocialPing();
  services.native().UpdateAdNetworkSettings();
}

// Handles one stage per pass and looks again after each pause. A stage whose manager is not ready
// logs a line and is tried again, with no limit on the number of tries. Even with everything
// ready, two pauses, 0.2 s of game time, lie between handling Platform and reaching Done.
engine::Routine StartupRoutine() {
  while (true) {
    ZarvekState& state = State();
    switch (state.initState) {
      case Zarvek::InitState::None:
        co_return;
      case Zarvek::InitState::Platform:
        if (RuntimeInfoManager::Get().complete) {
          // Copied before the state moves on, because the RemoteConfig stage dereferences
          // runtimeInfo without testing it.
          state.runtimeInfo = RuntimeInfoManager::Get().info;
          SetState(Zarvek::InitState::RemoteConfig);
          StartOnSdkObject(RemoteConfigManager::Get().Fetch(state.config.appKey));
        } else {
          engine::LogInfo("Waiting for RuntimeInfoManager");
        }
        break;
      case Zarvek::InitState::RemoteConfig:
        if (RemoteConfigManager::Get().initialized) {
          // Replaces the local configuration that init put there, so gameConfig() and the
          // localized texts change from this point on.
          state.remoteConfig = RemoteConfigManager::Get().config;
          SetState(Zarvek::InitState::Gdpr);
          StartOnSdkObject(AdsManager::Get().StartUp());
          // The sink is initialised ahead of the start-up events and crash reports that follow.
          SdkServices::Get().events().Init();
          AnalyticsEvent::Report("app_start", Zarvek::version);
          AnalyticsEvent::Report("language", 0, 0, state.runtimeInfo->language);
          ReportCrashes();
        } else {
          engine::LogInfo("Waiting for RemoteConfigManager");
        }
        break;
      case Zarvek::InitState::Gdpr:
        SetState(Zarvek::InitState::Done);
        FinishStartup();
        break;
      case Zarvek::InitState::Done:
        co_return;
    }
    co_await engine::Seconds(kStartupStep);
  }
}

}  // namespace

// Belongs before init, which asks the installed device for the application version.
void Zarvek::UsePlatform(SdkPlatform platform, SdkSettings settings) {
  SdkServices::Get().Install(std::move(platform), std::move(settings));
}

void Zarvek::init(const ZarvekConfig& config) {
  ZarvekState& state = State();
  // A second call changes nothing, and its config is ignored even if it differs from the first.
  if (state.initState != InitState::None) {
    engine::LogInfo("Zarvek init was started earlier.");
    return;
  }
  SetState(InitState::Platform);
  RemoteConfigManager& remote = RemoteConfigManager::Get();
  // Prepares a configuration without waiting for the fetch; the copy below lets gameConfig() and
  // getLocalizedString use it during start-up.
  remote.initLocal(config.appKey, SdkServices::Get().device().AppVersion());
  state.remoteConfig = remote.config;

  engine::GameObject& object = engine::CreateObject("[Zarvek]");
  object.DontDestroyOnLoad();
  // Has to be set before the two StartOnSdkObject calls below, which would otherwise discard their
  // routines.
  state.instance = &object.AddComponent<ZarvekBehaviour>();
  // Stored before StartupRoutine starts, since that routine takes the app key from here for the
  // fetch.
  state.config = config;
  StartOnSdkObject(RuntimeInfoManager::Get().Collect());
  StartOnSdkObject(StartupRoutine());
}

bool Zarvek::isInitialized() { return State().initState == InitState::Done; }

float Zarvek::initializedProgress() {
  switch (State().initState) {
    case InitState::None:
      return 0;
    case InitState::Platform:
      return 0.25f;
    case InitState::RemoteConfig:
      return 0.5f;
    case InitState::Gdpr:
      return 0.75f;
    case InitState::Done:
      return 1;
  }
  return 0;
}

Zarvek::InitState Zarvek::initState() { return State().initState; }
const ZarvekGameConfig& Zarvek::gameConfig() { return State().remoteConfig.game_settings; }

void Zarvek::showBanner() { AdsManager::Get().showBanner(); }
void Zarvek::hideBanner() { AdsManager::Get().hideBanner(); }
bool Zarvek::showInterstitial(const std::string& place, std::function<void()> onCloseCallback) {
  return AdsManager::Get().showInterstitial(place, std::move(onCloseCallback));
}
bool Zarvek::showInterstitial(const std::string& place, const engine::Component& owner,
                              std::function<void()> onCloseCallback) {
  return AdsManager::Get().showInterstitial(place, std::move(onCloseCallback), &owner);
}
void Zarvek::showRewarded(const std::string& place, const engine::Component& owner,
                          std::function<void(bool)> onCloseCallback) {
  AdsManager::Get().showRewarded(place, std::move(onCloseCallback), &owner);
}
bool Zarvek::isRewardedAvailable(const std::string& place) {
  return AdsManager::Get().isRewardedAvailable(place);
}
void Zarvek::showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback) {
  AdsManager::Get().showRewarded(place, std::move(onCloseCallback));
}

// Both availability flags are false until the ads are initialized, and the manager is not asked
// about them before then.
Zarvek::AdsStatus Zarvek::adsStatus() {
  const AdsManager& ads = AdsManager::Get();
  return {ads.initialized, ads.initialized && ads.hasInterstitial(), ads.initialized && ads.hasRewarded()};
}

// An unknown place gives an empty string rather than adding an entry to the map.
std::string Zarvek::lastPlacementEvent(const std::string& place) {
  const auto& events = AdsManager::Get().placesLastEvent;
  const auto it = events.find(place);
  return it == events.end() ? "" : it->second;
}

std::optional<bool> Zarvek::isGdprApplicable() { return AdsManager::Get().isGdprApplicable(); }
std::optional<bool> Zarvek::shouldShowGdprPopup() { return AdsManager::Get().shouldShowGdprPopup(); }

void Zarvek::grantGdprConsent() {
  AnalyticsEvent::Report("gdpr_grant_consent");
  AdsManager::Get().grantGdprConsent();
}

void Zarvek::declineGdprConsent() {
  AnalyticsEvent::Report("gdpr_decline_consent");
  AdsManager::Get().declineGdprConsent();
}

void Zarvek::revokeGdprConsent() {
  AnalyticsEvent::Report("gdpr_revoke_consent");
  AdsManager::Get().revokeGdprConsent();
}

// Answers whether the application may show its own popup, and uses up that one chance. The flag is
// saved before true is returned, so a later start gets false even if the application closes while
// the popup is open.
bool Zarvek::showCustomRateAppPopup() {
  Storage& storage = Storage::instance();
  if (storage.rateAppPopupWasShowed) return false;
  storage.rateAppPopupWasShowed = true;
  storage.save();
  return true;
}

bool Zarvek::showRateAppPopup() {
  // Shares the stored flag with the custom popup, so whichever of the two is asked for first
  // prevents the other.
  if (!showCustomRateAppPopup()) return false;
  SdkServices::Get().native().ShowNativeRateDialog();
  return true;
}

void Zarvek::trackLevelStarted(int level) { AnalyticsEvent::LevelStarted(level); }
void Zarvek::trackLevelCompleted(int level, int score) { AnalyticsEvent::LevelCompleted(level, score); }
void Zarvek::trackLevelFailed(int level, int score) { AnalyticsEvent::LevelFailed(level, score); }
void Zarvek::trackStageStarted(int stage, int level) { AnalyticsEvent::StageStarted(stage, level); }
void Zarvek::trackStageCompleted(int stage, int level) { AnalyticsEvent::StageCompleted(stage, level); }
void Zarvek::trackStageFailed(int stage, int level) { AnalyticsEvent::StageFailed(stage, level); }
void Zarvek::trackItem(const std::string& item) { AnalyticsEvent::Item(item); }
void Zarvek::trackEvent(const std::string& name) { AnalyticsEvent::Report(name); }
void Zarvek::trackEvent(const std::string& name, int param1) { AnalyticsEvent::Report(name, param1); }
void Zarvek::trackEvent(const std::string& name, int param1, int param2) {
  AnalyticsEvent::Report(name, param1, param2);
}
void Zarvek::trackEvent(const std::string& name, const std::string& text) {
  AnalyticsEvent::Report(name, 0, 0, text);
}

// Picks one of the texts stored for the code at random and fills {1} to {5} with the values. "{1}
// of {2}" with "3" and "5" becomes "3 of 5".
std::string Zarvek::getLocalizedString(const std::string& code, const std::string& val1,
                                       const std::string& val2, const std::string& val3,
                                       const std::string& val4, const std::string& val5) {
  const auto& index = State().remoteConfig.messageIndex;
  auto it = index.find(code);
  // Returning the code itself keeps something visible on screen, and the test for an empty list
  // keeps the upper bound below from becoming -1.
  if (it == index.end() || it->second.empty()) return code;
  const auto& texts = it->second;
  // A copy, so the replacements leave the stored text intact for the next call.
  std::string text = texts[size_t(SdkServices::Get().RandomBetween(0, (long long)texts.size() - 1))];
  const std::string* values[] = {&val1, &val2, &val3, &val4, &val5};
  for (int i = 0; i < 5; ++i) {
    const std::string placeholder = "{" + std::to_string(i + 1) + "}";
    // Replaces every occurrence and resumes after the inserted value; a value that contains its
    // own placeholder would otherwise be replaced again without end.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + values[i]->size()))
      text.replace(at, placeholder.size(), *values[i]);
  }
  return text;
}

bool Zarvek::hasLocalizedMessage(const std::string& code) {
  return State().remoteConfig.messageIndex.count(code) != 0;
}

double Zarvek::networkPacingSeconds() { return SdkServices::Get().http().PacedSeconds(); }

const ZarvekConfig& Zarvek::config() { return State().config; }
// Null until the device information has been collected. The pointer leads into the engine's
// ZarvekState, so the caller must not delete it or keep it longer than the engine.
const RuntimeInfo* Zarvek::runtimeInfo() { return State().runtimeInfo ? &*State().runtimeInfo : nullptr; }
const RemoteConfig& Zarvek::remoteConfig() { return State().remoteConfig; }
ZarvekBehaviour* Zarvek::instance() { return State().instance.Get(); }

}  // namespace sdk
