// The SDK's small persistent record ("/zarvek.json" in the data folder): installation id, consent,
// the rate popup flag and the ad groups' period counters.
#pragma once

#include <map>
#include <string>

#include "engine/core/Engine.h"

namespace sdk {

class Storage final : public engine::EngineService {
 public:
  /// Loads the file; a missing, unreadable or corrupt file leaves the defaults.
  explicit Storage(engine::Engine& engine);

  /// The current engine's storage, loaded on first use.
  static Storage& instance();
  /// Writes the record atomically; every change is followed by a save.
  void save();
  static std::string Path();

  std::string idfv;
  bool consetWasGranted = false;
  bool rateAppPopupWasShowed = false;
  std::map<std::string, long long> adsGroupPeriodEnds;       ///< group → time the period ends
  std::map<std::string, int> adsGroupPeriodImpressions;      ///< group → impressions in the period

  /// The record as the file holds it, fields in declaration order.
  std::string ToText() const;
};

}  // namespace sdk
