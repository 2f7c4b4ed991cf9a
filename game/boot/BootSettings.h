// The SDK keys, endpoints and identity of this build, and the settings the SDK runs with. Values
// come from the CMake cache; a command-line setting of the same meaning wins at run time. Keys and
// the secret must never be logged or traced.
#pragma once

#include <optional>
#include <string>

#include "sdk/SdkSettings.h"

namespace boot {

class BootSettings {
 public:
  /// The application key configured for Android ("--app-key" overrides). Passed on every platform.
  static std::string AppKeyAndroid();
  /// The application key configured for iOS. Not passed to the SDK: the Android key is.
  static std::string AppKeyIos();
  /// 32 lower-case hexadecimal characters ("--analytics-key" overrides).
  static std::string AnalyticsGameKey();
  /// 40 lower-case hexadecimal characters ("--analytics-secret" overrides).
  static std::string AnalyticsGameSecret();
  /// The application version the SDK reports and names its configuration files after.
  static std::string AppVersion();
  /// "--attribution-key" when given: it replaces the SDK's preset attribution key.
  static std::optional<std::string> AttributionKeyOverride();

  /// Everything the SDK is told about this run: the endpoints ("--config-base", "--promo-base",
  /// "--store-base", "--collector-base", else the build's), the clock's start ("--epoch N"; a
  /// headless run without it starts on a fixed date so its traces repeat; else the system clock),
  /// "--seed", "--lang", "--ads-log on|off", network pacing in headless runs, and the test ad
  /// network ("--ads-…").
  static sdk::SdkSettings Sdk();
  /// The test ad network's part of Sdk(): its defaults with the "--ads-…" settings over them. Runs
  /// with nobody in front of the screen (headless, screenshots) close an advertisement by
  /// themselves unless "--ads-auto-close 0" says otherwise; a window waits for the person.
  static sdk::TestNetworkSettings TestNetwork();

  /// Warns, without printing any value, about keys of the wrong shape. Returns true when all fit.
  static bool CheckShapes();
};

}  // namespace boot
