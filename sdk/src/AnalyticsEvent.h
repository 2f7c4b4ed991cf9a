// Analytics reports: every facade report and the SDK's own become one record for the events
// library. Reports made before the device information is complete are dropped.
#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace sdk {

class AnalyticsEvent final : public engine::EngineService {
 public:
  explicit AnalyticsEvent(engine::Engine&) {}
  static AnalyticsEvent& Get();

  /// Builds the record and hands it to the events library's "trackFull".
  static void Report(const std::string& event, int param1 = 0, int param2 = 0, const std::string& extra = "");

  static void LevelStarted(int level);
  static void LevelCompleted(int level, int score);
  static void LevelFailed(int level, int score);
  static void StageStarted(int stage, int level);
  static void StageCompleted(int stage, int level);
  static void StageFailed(int stage, int level);
  static void Item(const std::string& item);

  int level = 0;  ///< the level of the last level report
  int hcurrency = 0;
  int scurrency = 0;
};

}  // namespace sdk
