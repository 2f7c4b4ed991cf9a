/*
 * Turns build-time macros and command-line options into the values the SDK starts with. Most
 * getters pass the macro as the default of an option lookup, so the option wins when it is given.
 * Sdk gathers the run's settings and takes in TestNetwork's result, while CheckShapes reads the
 * keys through the same getters and so judges the values really in use. Nothing is cached: each
 * call looks its options up again.
 */
#include "boot/BootSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Options.h"

#ifndef THRUSTERCUP_APP_KEY_ANDROID
// The fallbacks here and below take effect just when the build defines no value, so the file
// compiles without any configuration.
#define THRUSTERCUP_APP_KEY_ANDROID ""
#endif
#ifndef THRUSTERCUP_APP_KEY_IOS
#define THRUSTERCUP_APP_KEY_IOS ""
#endif
#ifndef THRUSTERCUP_ANALYTICS_GAME_KEY
#define THRUSTERCUP_ANALYTICS_GAME_KEY ""
#endif
#ifndef THRUSTERCUP_ANALYTICS_GAME_SECRET
#define THRUSTERCUP_ANALYTICS_GAME_SECRET ""
#endif
#ifndef THRUSTERCUP_APP_VERSION
#define THRUSTERCUP_APP_VERSION "0"
#endif
#ifndef THRUSTERCUP_CONFIG_BASE
#define THRUSTERCUP_CONFIG_BASE ""
#endif
#ifndef THRUSTERCUP_PROMO_BASE
#define THRUSTERCUP_PROMO_BASE ""
#endif
#ifndef THRUSTERCUP_STORE_BASE
#define THRUSTERCUP_STORE_BASE ""
#endif
#ifndef THRUSTERCUP_COLLECTOR_BASE
#define THRUSTERCUP_COLLECTOR_BASE ""
#endif

namespace boot {

namespace {

// 2023-11-14 22:13:20 UTC: where headless runs start the SDK's clock, so their traces repeat.
constexpr long long kHeadlessEpoch = 1700000000;

// Matching is exact and case-sensitive: "yes" is taken, while "Yes" or a misspelling leaves the
// caller's fallback in force.
sdk::ConsentApplicability ParseApplicability(const std::string& text, sdk::ConsentApplicability fallback) {
  if (text == "yes") return sdk::ConsentApplicability::Yes;
  if (text == "no") return sdk::ConsentApplicability::No;
  if (text == "unknown") return sdk::ConsentApplicability::Unknown;
  return fallback;
}

sdk::ConsentStatus ParseStatus(const std::string& text, sdk::ConsentStatus fallback) {
  if (text == "unknown") return sdk::ConsentStatus::Unknown;
  if (text == "denied") return sdk::ConsentStatus::Denied;
  if (text == "dnt") return sdk::ConsentStatus::DoNotTrack;
  if (text == "whitelist") return sdk::ConsentStatus::PotentialWhitelist;
  if (text == "consented") return sdk::ConsentStatus::Consented;
  return fallback;
}

// The length has to be tested as well, because all_of is true for an empty range. With length 7
// and LowerLetter, "abcdefg" passes, "abcdefG" and "abcdef" do not.
bool AllOf(const std::string& text, size_t length, bool (*allowed)(char)) {
  return text.size() == length && std::all_of(text.begin(), text.end(), allowed);
}
bool LowerLetter(char c) { return c >= 'a' && c <= 'z'; }
bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string BootSettings::AppKeyAndroid() {
  return engine::Options::Get("app-key", THRUSTERCUP_APP_KEY_ANDROID);
}
std::string BootSettings::AppKeyIos() { return THRUSTERCUP_APP_KEY_IOS; }
std::string BootSettings::AnalyticsGameKey() {
  return engine::Options::Get("analytics-key", THRUSTERCUP_ANALYTICS_GAME_KEY);
}
std::string BootSettings::AnalyticsGameSecret() {
  return engine::Options::Get("analytics-secret", THRUSTERCUP_ANALYTICS_GAME_SECRET);
}
std::string BootSettings::AppVersion() { return THRUSTERCUP_APP_VERSION; }

// Absence is reported apart from a value, so that ZarvekApp::MakeConfig replaces the preset key
// only when the option was given.
std::optional<std::string> BootSettings::AttributionKeyOverride() {
  if (!engine::Options::Has("attribution-key")) return std::nullopt;
  return engine::Options::Get("attribution-key");
}

sdk::SdkSettings BootSettings::Sdk() {
  using engine::Options;
  sdk::SdkSettings settings;
  settings.configBase = Options::Get("config-base", THRUSTERCUP_CONFIG_BASE);
  settings.promoBase = Options::Get("promo-base", THRUSTERCUP_PROMO_BASE);
  settings.storeBase = Options::Get("store-base", THRUSTERCUP_STORE_BASE);
  settings.collectorBase = Options::Get("collector-base", THRUSTERCUP_COLLECTOR_BASE);
  const bool headless = Options::Has("headless");
  // An explicit epoch wins even in a headless run. With neither option the field keeps the default
  // SdkSettings gave it.
  if (Options::Has("epoch"))
    settings.epoch = Options::GetInt("epoch", kHeadlessEpoch);
  else if (headless)
    settings.epoch = kHeadlessEpoch;
  // A negative seed wraps around instead of failing: -1 becomes the largest 64-bit value. Without
  // the option the seed is 1, so runs share it.
  settings.seed = uint64_t(Options::GetInt("seed", 1));
  settings.language = Options::Get("lang");
  settings.paceNetworkToWallClock = headless;
  // Only the exact word "off" silences the log; any other text leaves it on.
  settings.adsLog = Options::Get("ads-log", "on") != "off";
  settings.testNetwork = TestNetwork();
  return settings;
}

sdk::TestNetworkSettings BootSettings::TestNetwork() {
  using engine::Options;
  // The struct's own defaults serve as the fallbacks below, so a default changed in
  // TestNetworkSettings takes effect here without an edit. The on/off options are read as
  // integers, where any non-zero number means on.
  sdk::TestNetworkSettings s;
  s.initDelay = Options::GetDouble("ads-init-delay", s.initDelay);
  s.loadDelay = Options::GetDouble("ads-load-delay", s.loadDelay);
  s.noFill = Options::GetInt("ads-no-fill", 0) != 0;
  s.loadFailures = int(Options::GetInt("ads-load-fail", s.loadFailures));
  s.expireAfter = Options::GetDouble("ads-expire", s.expireAfter);
  s.consentApplies = ParseApplicability(Options::Get("ads-consent"), s.consentApplies);
  s.consentDelay = Options::GetDouble("ads-consent-delay", s.consentDelay);
  s.consentStatus = ParseStatus(Options::Get("ads-consent-status"), s.consentStatus);
  s.showTime = Options::GetDouble("ads-show-time", s.showTime);
  s.noReward = Options::GetInt("ads-no-reward", 0) != 0;
  // Without a person in front of the screen nobody would ever press close.
  const bool unattended = Options::Has("headless") || Options::Has("screenshot");
  // The option beats the guess in both directions: 1 closes advertisements by themselves in a
  // window too, and 0 keeps them open in a headless run.
  s.autoClose = Options::GetInt("ads-auto-close", unattended ? 1 : 0) != 0;
  s.closeDelay = Options::GetDouble("ads-close-delay", s.closeDelay);
  s.showFails = Options::GetInt("ads-show-fail", 0) != 0;
  s.bannerHeight = float(Options::GetDouble("ads-banner-height", s.bannerHeight));
  return s;
}

bool BootSettings::CheckShapes() {
  // The three checks run one after another without stopping at the first misfit, so a single start
  // warns about each wrong key. The lambda gets only the verdict and a description, which keeps
  // the key itself out of the log.
  bool fine = true;
  auto check = [&fine](bool ok, const char* what) {
    if (ok) return;
    engine::LogWarning("boot: the configured ", what, " does not have the expected shape");
    fine = false;
  };
  check(AllOf(AppKeyAndroid(), 7, LowerLetter), "application key (7 lower-case letters)");
  check(AllOf(AnalyticsGameKey(), 32, LowerHex), "analytics game key (32 hexadecimal characters)");
  check(AllOf(AnalyticsGameSecret(), 40, LowerHex), "analytics game secret (40 hexadecimal characters)");
  return fine;
}

}  // namespace boot
