// The SDK's small persistent record ("/zarvek.json" in the data folder): installation id, consent,
// the rate popup flag and the ad groups' period counters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace sdk {

class Storage final : public engine::EngineService {
 public:
  /// Loads the file. A missing file leaves the defaults. A damaged one (not JSON, fields of the
  /// wrong type, an installation id that is not one) keeps every field that still reads, the
  /// installation id above all since a new one splits the player's analytics history; the original
  /// is kept beside it as "zarvek.json.bad" and one log line says what was dropped.
  explicit Storage(engine::Engine& engine);

  /// The current engine's storage, loaded on first use.
  static Storage& instance();
  /// Writes the record atomically; every change is followed by a save.
  void save();
  static std::string Path();

  std::string idfv;
  bool consetWasGranted = false;
  bool rateAppPopupWasShowed = false;
  std::map<std::string, long long> adsGroupPeriodEnds;   ///< group → time the period ends
  std::map<std::string, int> adsGroupPeriodImpressions;  ///< group → impressions in the period
  /// Crash reports already sent whose files could not be removed, so no start sends them again.
  /// Written only when not empty.
  std::vector<std::string> sentCrashReports;

  /// The record as the file holds it, fields in declaration order.
  std::string ToText() const;
  /// The record for a log line: identifiers masked, no payloads.
  std::string Describe() const;
};

}  // namespace sdk
