// Small helpers of the SDK: its clock, the configuration text test, the address test for data that
// came from a server.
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
  /// "http://" or "https://" (any case) followed by a host: the only addresses the SDK requests or
  /// opens when a server handed them over.
  static bool IsWebUrl(const std::string& url);
  /// An http(s) address whose host is this machine (127.x.x.x, localhost, [::1]).
  static bool IsLoopbackUrl(const std::string& url);
};

}  // namespace sdk
