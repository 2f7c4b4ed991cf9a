// Small helpers of the SDK: its clock and the configuration text test.
#pragma once

#include <string>

namespace sdk {

class Utils {
 public:
  /// Whole seconds since 1970-01-01 UTC, moving with the engine's clock (see SdkServices).
  static long long currentTimestamp();
  /// Seconds of real application time since start (virtual in headless runs).
  static double AppTime();
  /// Not empty and starting with "{": the shape a configuration answer must have.
  static bool LooksLikeJsonObject(const std::string& text) { return !text.empty() && text.front() == '{'; }
};

}  // namespace sdk
