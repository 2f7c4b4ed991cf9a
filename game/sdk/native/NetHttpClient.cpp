/*
 * Forwards requests to the engine's HTTP module under fixed time and size limits, and translates
 * its responses into the SDK's result type.
 */
#include "sdk/native/NetHttpClient.h"

#include "engine/net/Http.h"

namespace sdk::native {

uint64_t NetHttpClient::Get(const std::string& url) {
  engine::HttpRequest request;
  request.url = url;
  request.connectTimeoutSeconds = kConnectTimeout;
  request.totalTimeoutSeconds = kTotalTimeout;
  request.maxBodyBytes = kMaxBodyBytes;
  return engine::Http::Send(std::move(request));
}

std::optional<HttpResult> NetHttpClient::Poll(uint64_t id) {
  std::optional<engine::HttpResponse> response = engine::Http::Poll(id);
  // Empty means no response yet, so the caller polls again with the same id.
  if (!response) return std::nullopt;
  HttpResult result;
  result.ok = response->IsSuccess();
  result.status = response->status;
  result.body = std::move(response->body);
  // A transport error takes precedence over the status; a 404 gives "HTTP status 404" and still
  // carries its body.
  if (!response->transportOk) result.error = response->error;
  else if (!result.ok) result.error = "HTTP status " + std::to_string(response->status);
  return result;
}

void NetHttpClient::Cancel(uint64_t id) { engine::Http::Cancel(id); }

}  // namespace sdk::native
