// Where the SDK's configuration comes from: the network answer within 5 s, else the last cached
// answer, else the configuration embedded in the application.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "sdk/RemoteConfig.h"

namespace sdk {

class RemoteConfigManager final : public engine::EngineService {
 public:
  /// Seconds of application time the network answer is waited for.
  static constexpr double kNetworkDeadline = 5.0;
  /// Seconds between two looks at the request.
  static constexpr double kPollInterval = 0.1;

  explicit RemoteConfigManager(engine::Engine&) {}
  static RemoteConfigManager& Get();

  /// The configuration endpoint's base address from the settings, empty when none is set. A
  /// plain-http base other than loopback is refused (empty, with one log line).
  static std::string EndpointBase();

  /// Takes the cached configuration, or the embedded one when there is no usable cache.
  void initLocal(const std::string& appKey, const std::string& version);
  /// The network routine: asks the endpoint, keeps and caches a good answer, then sets initialized.
  engine::Routine Fetch(std::string appKey);
  /// The request's address (the query values URL-encoded).
  std::string RequestUrl(const std::string& appKey) const;

  bool initialized = false;
  bool shouldInitLocal = true;
  RemoteConfig config;

 private:
  void Take(RemoteConfig parsed);
  /// The local load's source ("cached", "embedded"), reported once reports can be sent.
  std::string localSource_;
  std::string refusedBase_;
};

}  // namespace sdk
