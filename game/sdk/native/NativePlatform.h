// The SDK's ports made from the platform's real components: HTTP on the engine's network module,
// the data folder, the events library with its outbox, traced native calls, the desktop device,
// the crash reports of earlier runs. The mediation SDK is left to the caller.
#pragma once

#include <string>

#include "sdk/SdkPorts.h"

namespace sdk::native {

class NativePlatform {
 public:
  /// The outbox's file name in the data folder.
  static constexpr const char* kOutboxName = "zarvek_events.jsonl";

  /// Needs a current engine (the events library sends from its frame loop).
  static SdkPlatform Make(const std::string& appVersion);
  /// The collector's base address: "--collector-base", else the build's, else empty (no sending).
  /// Batches go to base + "events". A plain-http base other than loopback is refused with a log line.
  static std::string CollectorBase();
};

}  // namespace sdk::native
