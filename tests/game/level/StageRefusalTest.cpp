// A stage whose track breaks the race's limits is not built: the check's line is logged and
// traced, no racer is placed, and the run is asked to end, as --check-content would refuse it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "StageFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "racer/LevelPaths.h"
#include "track/Level.h"

namespace game::testing {
namespace {

// Damages the test straight's template in one way per case and checks that loading the stage then
// refuses it with the matching message. Each TrackFault pairs a damage with the text expected in
// the log. The damage must come before LoadStage, because the stage is built from that same loaded
// template during the load. A last test loads an undamaged stage as the counterpart.
struct TrackFault {
  const char* name;
  std::function<void(engine::GameObject& track)> breakIt;
  const char* problem;
};

void PrintTo(const TrackFault& f, std::ostream* out) { *out << f.name; }

// Searches the objects of the root's store and returns the first match, or null when no object has
// the tag.
engine::GameObject* Tagged(engine::GameObject& root, const std::string& tag) {
  for (const auto& object : root.store().objects())
    if (object->tag == tag) return object.get();
  return nullptr;
}

class RefusedStage : public StageFixture, public ::testing::WithParamInterface<TrackFault> {
 protected:
  RefusedStage() {
    // The base constructor has already registered "Main", but its builder reads configure only
    // when the scene loads, so setting it here is in time.
    configure = [](LevelGenerator& g) { g.forcedLevel = engine::TemplateRef("Levels/Test/Straight"); };
  }
};

TEST_P(RefusedStage, IsNotBuiltAndSaysWhy) {
  engine::GameObject& track = *engine::LoadTemplate("Levels/Test/Straight");
  GetParam().breakIt(track);
  // Capture starts just before the load, so the log holds the refusal and not the lines of earlier
  // setup.
  engine::BeginLogCapture();
  LoadStage();
  const std::string log = engine::EndLogCapture();
  EXPECT_NE(
      log.find(std::string("the stage is refused: template Levels/Test/Straight: ") + GetParam().problem),
      std::string::npos)
      << log;
  const auto refused = engine::trace::CapturedEvents("stage_refused");
  // Stops here on a wrong count, since the next line indexes the first event.
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["track"], "Levels/Test/Straight");
  EXPECT_TRUE(controller().unfinishedList.empty());
  EXPECT_TRUE(engine::trace::CapturedEvents("stage_built").empty());
  EXPECT_TRUE(engine.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedStage,
    ::testing::Values(
        TrackFault{"NoFinish", [](engine::GameObject& track) { Tagged(track, "Finish")->tag = "Untagged"; },
                   "no active object tagged \"Finish\""},
        TrackFault{"NoPaths",
                   [](engine::GameObject& track) { track.GetComponent<LevelPaths>()->levelPaths.clear(); },
                   "a track needs at least 3 recorded bot paths (LevelPaths has 0)"},
        TrackFault{
            "AOnePointPath",
            [](engine::GameObject& track) { track.GetComponent<LevelPaths>()->levelPaths[1].path.resize(1); },
            "bot path 1 has fewer than 2 points"},
        TrackFault{"TwoRacersOnOneSpot",
                   [](engine::GameObject& track) {
                     Level& level = *track.GetComponent<Level>();
                     // Spots 1 and 3 now coincide, and the message names the later one, index 3.
                     level.botSpawnPoints[3] = level.botSpawnPoints[1];
                   },
                   "Level.botSpawnPoints[3] is a spot another racer already starts on"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(StageFixture, AStageOfSoundContentIsBuiltAndTheRunGoesOn) {
  LoadStage();
  EXPECT_TRUE(engine::trace::CapturedEvents("stage_refused").empty());
  // The player and five bots.
  EXPECT_EQ(controller().unfinishedList.size(), 6u);
  EXPECT_FALSE(engine.quitRequested());
}

}  // namespace
}  // namespace game::testing
