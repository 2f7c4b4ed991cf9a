// Everything the SDK is told about the run it is part of: where the publisher's servers are, how
// its clock and random numbers start, the language to use and how the built-in test ad network
// behaves. The application fills it (from its options, its build configuration, a web page's
// query) and hands it over with the platform; nothing inside the SDK looks at the process's
// command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "sdk/mediation/TestNetworkSettings.h"

namespace sdk {

struct SdkSettings {
  /// The configuration endpoint's base address, ending in "/config/". Empty: no network request.
  std::string configBase;
  /// The promotion endpoint's base address; the list is at base + "/promo/v0?bundle=…". Empty: no
  /// promotion.
  std::string promoBase;
  /// The store's web pages; a promoted game's page is base + "/store/apps/details?id=…".
  std::string storeBase;
  /// The analytics collector; batches go to base + "events". Empty: records stay in the outbox.
  std::string collectorBase;

  /// How many lines of the promotion list the rotation shows (the first ones); the creatives of
  /// the others are neither downloaded nor kept.
  size_t promoLines = 10;
  /// All kept creatives together stay within this many bytes; the oldest go first.
  uint64_t promoCacheBytes = 64u << 20;
  /// One "ad_decision" trace event and one line of "ads-log.jsonl" per placement request, saying
  /// why an advertisement showed or did not. Off: neither.
  bool adsLog = true;

  /// Where the SDK's clock starts, in whole seconds since 1970-01-01 UTC; it then moves with the
  /// engine's real-time clock. Nothing: the system clock at the first reading.
  std::optional<long long> epoch;
  /// Seed of the SDK's random numbers (cache breakers, click ids, message choice).
  uint64_t seed = 1;
  /// A language code or name that wins over the device's ("ru", "German"); empty: the device's.
  std::string language;
  /// Network waits are held to the wall clock while the frame clock runs faster than it (headless
  /// runs), so deadlines still mean real seconds.
  bool paceNetworkToWallClock = false;

  /// How the built-in test ad network behaves, when it is the mediation SDK in use.
  TestNetworkSettings testNetwork;
};

}  // namespace sdk
