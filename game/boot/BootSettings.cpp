/*
 * Supplies the build's keys and version from macros, with a fallback for each macro the build
 * leaves undefined, so the code compiles unconfigured. The Android key and both analytics values
 * go through the command-line options first; the iOS key and the version are the compiled values
 * as they are. CheckShapes reads through the same getters, so it judges the values actually in
 * force.
 */
#include "boot/BootSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Options.h"

#ifndef THRUSTERCUP_APP_KEY_ANDROID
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

namespace boot {

namespace {

// The length test is needed for empty text too, because all_of is true for an empty range.
bool AllOf(const std::string& text, size_t length, bool (*allowed)(char)) {
  return text.size() == length && std::all_of(text.begin(), text.end(), allowed);
}
bool LowerLetter(char c) { return c >= 'a' && c <= 'z'; }
// Upper-case digits fail: 'A' lies in neither range.
bool LowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string BootSettings::AppKeyAndroid() { return engine::Options::Get("app-key", THRUSTERCUP_APP_KEY_ANDROID); }
std::string BootSettings::AppKeyIos() { return THRUSTERCUP_APP_KEY_IOS; }
std::string BootSettings::AnalyticsGameKey() {
  return engine::Options::Get("analytics-key", THRUSTERCUP_ANALYTICS_GAME_KEY);
}
std::string BootSettings::AnalyticsGameSecret() {
  return engine::Options::Get("analytics-secret", THRUSTERCUP_ANALYTICS_GAME_SECRET);
}
std::string BootSettings::AppVersion() { return THRUSTERCUP_APP_VERSION; }

bool BootSettings::CheckShapes() {
  bool fine = true;
  // Receives only the verdict and a description, so no key text can reach the log. A failure does
  // not stop the later checks.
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
