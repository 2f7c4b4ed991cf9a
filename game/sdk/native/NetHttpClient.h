// The SDK's HTTP port on the engine's network module: requests run on its worker thread and the
// SDK's routines poll them from the main thread.
#pragma once

#include <cstddef>

#include "sdk/SdkPorts.h"

namespace sdk::native {

class NetHttpClient final : public HttpClient {
 public:
  /// The configuration is a few kilobytes; a larger answer is a broken or hostile server.
  static constexpr size_t kMaxBodyBytes = 1u << 20;
  static constexpr double kConnectTimeout = 4;  ///< seconds
  static constexpr double kTotalTimeout = 8;    ///< seconds; the start-up waits 5 s at most anyway

  uint64_t Get(const std::string& url) override;
  std::optional<HttpResult> Poll(uint64_t id) override;
  void Cancel(uint64_t id) override;
};

}  // namespace sdk::native
