// HTTP(S) requests on a worker thread. The main thread sends and polls; nothing blocks the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  std::string url;             ///< http:// or https:// only; anything else fails at once
  std::string method = "GET";  ///< "GET" or "POST"
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  double connectTimeoutSeconds = 5;
  double totalTimeoutSeconds = 10;
  size_t maxBodyBytes = 16u << 20;  ///< larger answers fail
};

struct HttpResponse {
  bool transportOk = false;  ///< false: no answer (refused, time-out, bad scheme, too large)
  long status = 0;           ///< HTTP status when transportOk
  std::string body;
  std::string error;         ///< why, when !transportOk
  bool IsSuccess() const { return transportOk && status >= 200 && status < 300; }
};

/// Percent-encodes a query value (RFC 3986 unreserved characters stay).
std::string UrlEncode(const std::string& value);

class Http {
 public:
  /// Queues the request; returns its id (never 0).
  static uint64_t Send(HttpRequest request);
  /// The response once the request has finished (then forgotten), else nothing.
  static std::optional<HttpResponse> Poll(uint64_t id);
  static void Cancel(uint64_t id);
  /// Waits for the worker to finish its current request and stops it (process exit, tests).
  static void Shutdown();
};

}  // namespace engine
