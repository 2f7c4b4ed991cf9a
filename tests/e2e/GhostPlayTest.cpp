// The ghost of the best run as a player meets it: the autopilot races the test straight twice with
// the setting on; the first finish is saved, the second race shows it; a mistyped --ghost or
// --graphics stops the run before it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

class GhostPlay : public ::testing::Test {
 protected:
  tests::GameRun Launch(const std::string& arguments) {
    return tests::Launch({.arguments = tests::Words(arguments),
                          .folder = dir_.path(),
                          .dataDir = dir_ / "data",
                          .trace = dir_ / "trace.jsonl"});
  }
  tests::TempFolder dir_{"ghost-play"};
};

TEST_F(GhostPlay, TwoFinishesOfATrackSaveTheBestThenShowIt) {
  const tests::GameRun run = Launch(
      "--ghost on --autopilot --autopilot-stages 2 --forced-track Levels/Test/Straight --frames 6000 --seed "
      "4");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto saved = run.Events("ghost_saved");
  const auto shown = run.Events("ghost_shown");
  const auto started = run.Events("race_started");
  ASSERT_EQ(started.size(), 2u);
  ASSERT_GE(saved.size(), 1u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(saved[0]["track"], "Levels/Test/Straight");
  EXPECT_GT(saved[0]["frames"].get<int>(), 60);
  EXPECT_EQ(shown[0]["time"], saved[0]["time"]);
  // Saved after the first race, shown at the start of the second.
  EXPECT_LT(saved[0]["frame"].get<int>(), started[1]["frame"].get<int>());
  EXPECT_EQ(shown[0]["frame"], started[1]["frame"]);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "ghosts" / "Straight.json"));
}

TEST_F(GhostPlay, AMistypedChoiceStopsTheRun) {
  for (const char* options : {"--ghost maybe --frames 10", "--graphics ultra --frames 10"}) {
    const tests::GameRun run = Launch(options);
    EXPECT_EQ(run.exitCode, 2) << options;
    EXPECT_EQ(run.Events("scene_loaded").size(), 0u) << options;
  }
}

}  // namespace
