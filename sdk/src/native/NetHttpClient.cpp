/*
 * Turns the SDK's GET and download calls into engine HTTP requests and hands their answers back
 * through polling. Each request passes through Send, which notes game and wall time under its id;
 * Poll uses that pair to hold back a game clock that runs ahead, and an answer or Cancel removes
 * it.
 */
#include "native/NetHttpClient.h"

#include <thread>

#include "Utils.h"
#include "engine/net/Http.h"

namespace sdk::native {

NetHttpClient::NetHttpClient(bool paceToWallClock) : pace_(paceToWallClock) {}

uint64_t NetHttpClient::Get(const std::string& url) {
  engine::HttpRequest request;
  request.url = url;
  request.connectTimeoutSeconds = kConnectTimeout;
  request.totalTimeoutSeconds = kTotalTimeout;
  request.maxBodyBytes = kMaxBodyBytes;
  return Send(std::move(request));
}

uint64_t NetHttpClient::GetWithoutRedirects(const std::string& url) {
  engine::HttpRequest request;
  request.url = url;
  request.connectTimeoutSeconds = kConnectTimeout;
  request.totalTimeoutSeconds = kTotalTimeout;
  request.maxBodyBytes = kMaxBodyBytes;
  request.followRedirects = false;
  return Send(std::move(request));
}

uint64_t NetHttpClient::Download(const std::string& url, const std::string& path, size_t maxBytes) {
  engine::HttpRequest request;
  request.url = url;
  request.connectTimeoutSeconds = kConnectTimeout;
  request.totalTimeoutSeconds = kDownloadTimeout;
  request.maxBodyBytes = maxBytes;
  request.saveTo = path;
  return Send(std::move(request));
}

uint64_t NetHttpClient::Send(engine::HttpRequest request) {
  const uint64_t id = engine::Http::Send(std::move(request));
  // Both clocks are read at the same moment, since Poll compares how far each has moved from here.
  pending_[id] = {Utils::AppTime(), std::chrono::steady_clock::now()};
  return id;
}

std::optional<HttpResult> NetHttpClient::Poll(uint64_t id) {
  std::optional<engine::HttpResponse> response = engine::Http::Poll(id);
  auto sent = pending_.find(id);
  if (!response && pace_ && sent != pending_.end()) {
    const double gameElapsed = Utils::AppTime() - sent->second.gameTime;
    const std::chrono::duration<double> wallElapsed =
        std::chrono::steady_clock::now() - sent->second.wallTime;
    // With 5 s of game time and 0.2 s of wall time gone, this sleeps 4.8 s in one go, even if the
    // answer comes sooner, then polls again. Without an answer the entry stays, so the next Poll
    // measures from the same start.
    if (gameElapsed > wallElapsed.count()) {
      const auto before = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(std::chrono::duration<double>(gameElapsed - wallElapsed.count()));
      pacedSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
      response = engine::Http::Poll(id);
    }
  }
  if (!response) return std::nullopt;
  // Answered ids leave the map here, whether the request succeeded or failed.
  if (sent != pending_.end()) pending_.erase(sent);
  HttpResult result;
  result.ok = response->IsSuccess();
  result.status = response->status;
  result.body = std::move(response->body);
  // A transport failure keeps its own text; an answer such as 404 becomes "HTTP status 404".
  if (!response->transportOk)
    result.error = response->error;
  else if (!result.ok)
    result.error = "HTTP status " + std::to_string(response->status);
  return result;
}

void NetHttpClient::Cancel(uint64_t id) {
  pending_.erase(id);
  engine::Http::Cancel(id);
}

}  // namespace sdk::native
