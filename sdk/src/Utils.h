// Small helpers of the SDK: its clock, the configuration text test, the address tests for endpoints
// and for data that came from a server, and what may go into a log.
#pragma once

#include <cstddef>
#include <string>

namespace sdk {

class Utils {
 public:
  /// Whole seconds since 1970-01-01 UTC, moving with the engine's clock (see SdkServices).
  static long long currentTimestamp();
  /// Seconds of real application time since start (virtual in headless runs).
  static double AppTime();
  /// Starting with "{" after any JSON white space: the shape a configuration answer must have.
  static bool LooksLikeJsonObject(const std::string& text);

  /// An identifier as logs may show it: its last four characters ("***1f2e"), "(none)" when empty.
  static std::string MaskId(const std::string& id);
  /// Longest text a log line quotes from a file or an answer.
  static constexpr size_t kMaxLoggedBytes = 200;
  /// `text` cut to kMaxLoggedBytes, control characters as '?', with its full size when cut.
  static std::string ClipForLog(const std::string& text);
  /// An installation id the SDK can send: 1 to 64 printable ASCII characters. Ids come from the
  /// device (a UUID on desktop); anything else in the storage file was damaged or planted.
  static bool IsInstallationId(const std::string& id);
  /// True for addresses the SDK may talk to: https, or http to a loopback host (127.0.0.1, [::1],
  /// localhost) for local servers and tests. Addresses with a user part are refused.
  static bool IsAllowedEndpoint(const std::string& url);
  /// `base` when IsAllowedEndpoint accepts it (or it is empty), else "" — the SDK stays offline for
  /// that endpoint — with one warning per run and base naming `what` ("the promotion endpoint").
  static std::string AllowedBaseOrNothing(const std::string& base, const char* what);
  /// "http://" or "https://" (any case) followed by a host: the only addresses the SDK requests or
  /// opens when a server handed them over.
  static bool IsWebUrl(const std::string& url);
  /// An http(s) address whose host is exactly this machine (127.0.0.1, localhost, [::1]).
  static bool IsLoopbackUrl(const std::string& url);
};

}  // namespace sdk
