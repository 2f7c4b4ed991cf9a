// The publisher SDK's facade: start-up, the game's reports, advertising, consent, the rate popup
// flag, the game settings of the remote configuration and its localized messages.
// Main thread only; callbacks come back on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/SdkPorts.h"
#include "sdk/SdkSettings.h"
#include "sdk/ZarvekConfig.h"
#include "sdk/ZarvekGameConfig.h"

namespace engine {
class Component;
}

namespace sdk {

class ZarvekBehaviour;
struct RemoteConfig;
struct RuntimeInfo;

class Zarvek {
 public:
  /// The SDK's version, sent with "app_start".
  static constexpr int version = 2019041100;

  enum class InitState { None = 0, Platform = 1, RemoteConfig = 2, Gdpr = 3, Done = 4 };

  /// Plugs the platform in and hands over the run's settings; call before init (the game's glue
  /// and tests do). A port left empty does nothing (HTTP fails at once, files are absent).
  static void UsePlatform(SdkPlatform platform, SdkSettings settings = {});

  /// Starts the SDK once; a second call is ignored with a log line. Creates "[Zarvek]".
  static void init(const ZarvekConfig& config);
  static bool isInitialized();
  /// 0, 0.25, 0.5, 0.75, 1 for None … Done.
  static float initializedProgress();
  static InitState initState();
  /// The game settings of the configuration in use; never absent (defaults until one loads).
  static const ZarvekGameConfig& gameConfig();

  // Advertising.
  static void showBanner();
  static void hideBanner();
  static bool showInterstitial(const std::string& place, std::function<void()> onCloseCallback = nullptr);
  /// As above, for a callback that uses `owner`: it is dropped, never called, once `owner` has been
  /// destroyed (the scene that asked was unloaded while the advertisement showed).
  static bool showInterstitial(const std::string& place, const engine::Component& owner,
                               std::function<void()> onCloseCallback);
  static bool isRewardedAvailable(const std::string& place);
  /// The callback is called once, on the main thread: true when the reward was earned, false when
  /// the video was closed early or could not be played. A skipped request calls nothing.
  static void showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);
  /// As above, bound to `owner` like showInterstitial's.
  static void showRewarded(const std::string& place, const engine::Component& owner,
                           std::function<void(bool)> onCloseCallback);
  /// What the advertising core is doing, for status displays (the advertisement demo).
  struct AdsStatus {
    bool ready = false;
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
  };
  static AdsStatus adsStatus();
  /// The last pacing or loading event reported for the placement ("ads_skip_start", …); empty
  /// before the first.
  static std::string lastPlacementEvent(const std::string& place);

  // Consent.
  static std::optional<bool> isGdprApplicable();
  static std::optional<bool> shouldShowGdprPopup();
  static void grantGdprConsent();
  static void revokeGdprConsent();
  /// The player refused ("No, thanks" in the consent popup): reported as "gdpr_decline_consent",
  /// stored as no consent, and the mediation SDK is told, so its ads are not personalised.
  static void declineGdprConsent();

  /// True once per installation: the first call sets the stored flag.
  static bool showCustomRateAppPopup();
  /// As showCustomRateAppPopup, and when true also opens the platform's native rate dialogue.
  static bool showRateAppPopup();

  // Reports.
  static void trackLevelStarted(int level);
  static void trackLevelCompleted(int level, int score);
  static void trackLevelFailed(int level, int score);
  static void trackStageStarted(int stage, int level);
  static void trackStageCompleted(int stage, int level);
  static void trackStageFailed(int stage, int level);
  static void trackItem(const std::string& item);
  static void trackEvent(const std::string& name);
  static void trackEvent(const std::string& name, int param1);
  static void trackEvent(const std::string& name, int param1, int param2);
  static void trackEvent(const std::string& name, const std::string& text);

  /// One of the message's texts in the device language with "{1}" … "{5}" replaced; `code` itself
  /// when the configuration has no such message.
  static std::string getLocalizedString(const std::string& code, const std::string& val1 = "",
                                        const std::string& val2 = "", const std::string& val3 = "",
                                        const std::string& val4 = "", const std::string& val5 = "");
  static bool hasLocalizedMessage(const std::string& code);

  /// Wall seconds the main thread has spent so far holding network waits to the wall clock
  /// (SdkSettings::paceNetworkToWallClock). Frame-time measurements leave them out: they are
  /// pacing, not work.
  static double networkPacingSeconds();

  // The SDK's own state, for its parts.
  static const ZarvekConfig& config();
  /// The device information once complete, else nullptr.
  static const RuntimeInfo* runtimeInfo();
  static const RemoteConfig& remoteConfig();
  static ZarvekBehaviour* instance();
};

}  // namespace sdk
