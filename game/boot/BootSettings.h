// The SDK keys and identity of this build. Values come from the CMake cache; a command-line setting
// of the same meaning wins at run time. Keys and the secret must never be logged or traced.
#pragma once

#include <string>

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

  /// Warns, without printing any value, about keys of the wrong shape. Returns true when all fit.
  static bool CheckShapes();
};

}  // namespace boot
