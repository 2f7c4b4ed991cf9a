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
  std::string url;             ///< absolute http:// or https:// address; anything else fails at once
  std::string method = "GET";  ///< "GET" or "POST"
  std::string body;            ///< sent with POST
  /// Extra headers ("Content-Type", "application/json"); a name or value holding CR, LF or a
  /// ':' in the name makes the request fail at once.
  std::vector<std::pair<std::string, std::string>> headers;
  double connectTimeoutSeconds = 5;  ///< real seconds to reach the server; <= 0 means "at once"
  double totalTimeoutSeconds = 10;   ///< real seconds for the whole exchange, redirects included
  size_t maxBodyBytes = 16u << 20;   ///< larger answers fail
  /// Off: a 3xx answer is the response itself (tracking pixels and click reports must not be
  /// led elsewhere by the server).
  bool followRedirects = true;
  /// When set, the body goes to this file instead of `HttpResponse::body`. It is streamed into
  /// `saveTo` + ".part" and renamed into place only after a complete 2xx answer within
  /// `maxBodyBytes`; any other end (error, other status, too large, cancelled) removes the partial
  /// file, so nothing half-written ever appears under `saveTo`. The folder must exist.
  std::string saveTo;
};

struct HttpResponse {
  bool transportOk = false;  ///< false: no answer (refused, time-out, bad address, too large)
  long status = 0;           ///< HTTP status when transportOk
  std::string body;
  std::string error;  ///< why, when !transportOk
  bool IsSuccess() const { return transportOk && status >= 200 && status < 300; }
};

/// Percent-encodes a query value: RFC 3986 unreserved characters stay, every other byte
/// (space, '&', '=', '/', UTF-8) becomes %XX.
std::string UrlEncode(const std::string& value);

/// One worker thread runs the requests in the order they were sent. Certificates are verified;
/// only http and https are spoken, redirects included (at most 5), and a redirect never takes an
/// https request down to http. Main thread only.
class Http {
 public:
  /// Queues the request; returns its id (never 0). A request that is refused (empty or malformed
  /// address, other scheme, bad method or header) has its failed response ready at once.
  static uint64_t Send(HttpRequest request);
  /// The response once the request has finished (then forgotten), else nothing. Cheap; routines
  /// call it every few frames.
  static std::optional<HttpResponse> Poll(uint64_t id);
  /// Drops the request: a queued one never starts, a running one is aborted within about a
  /// second, and no response is ever delivered. Unknown ids are ignored.
  static void Cancel(uint64_t id);
  /// Aborts the running request, drops every queued or finished one and stops the worker
  /// (process exit, tests). A later Send starts a new worker.
  static void Shutdown();
};

}  // namespace engine
