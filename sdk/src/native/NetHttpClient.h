// The SDK's HTTP port on the engine's network module: requests run on its worker thread and the
// SDK's routines poll them from the main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>

#include "engine/net/Http.h"
#include "sdk/SdkPorts.h"

namespace sdk::native {

/// Headless runs tick the virtual clock far faster than a network answers, so a 5 s deadline in
/// game time would pass before any server could reply. With `paceToWallClock`, Poll holds the
/// main thread while a request is pending until wall time has caught up with game time since
/// the request was sent: deadlines then mean real seconds, and runs without network stay at full
/// speed and deterministic.
class NetHttpClient final : public HttpClient {
 public:
  /// Headless runs pace (SdkSettings::paceNetworkToWallClock).
  explicit NetHttpClient(bool paceToWallClock);

  /// The configuration is a few kilobytes; a larger answer is a broken or hostile server.
  static constexpr size_t kMaxBodyBytes = 1u << 20;
  static constexpr double kConnectTimeout = 4;  ///< seconds
  static constexpr double kTotalTimeout = 8;    ///< seconds; the start-up waits 5 s at most anyway
  /// A creative of a few megabytes on a slow phone connection.
  static constexpr double kDownloadTimeout = 120;  ///< seconds

  uint64_t Get(const std::string& url) override;
  uint64_t GetWithoutRedirects(const std::string& url) override;
  uint64_t Download(const std::string& url, const std::string& path, size_t maxBytes) override;
  std::optional<HttpResult> Poll(uint64_t id) override;
  void Cancel(uint64_t id) override;
  /// Wall seconds the main thread has spent holding back for the wall clock so far (frame-time
  /// measurements take it out: it is pacing, not work).
  double PacedSeconds() const override { return pacedSeconds_; }

 private:
  struct Sent {
    double gameTime;
    std::chrono::steady_clock::time_point wallTime;
  };
  uint64_t Send(engine::HttpRequest request);
  bool pace_;
  double pacedSeconds_ = 0;
  std::map<uint64_t, Sent> pending_;
};

}  // namespace sdk::native
