// The SDK's ports made from the platform's real components: HTTP on the engine's network module,
// the data folder, the events library with its outbox, traced native calls, the desktop device,
// the crash reports of earlier runs. The mediation SDK is left to the caller.
#pragma once

#include <string>

#include "sdk/SdkPorts.h"
#include "sdk/SdkSettings.h"

namespace sdk::native {

class NativePlatform {
 public:
  /// The outbox's file name in the data folder.
  static constexpr const char* kOutboxName = "zarvek_events.jsonl";

  /// Needs a current engine (the events library sends from its frame loop). Takes the collector
  /// and the network pacing from `settings`.
  static SdkPlatform Make(const SdkSettings& settings, const std::string& appVersion);
  /// `base` when the SDK may post to it, else empty (no sending): a plain-http base other than
  /// loopback is refused with a log line. Batches go to base + "events".
  static std::string CollectorBase(const std::string& base);
};

}  // namespace sdk::native
