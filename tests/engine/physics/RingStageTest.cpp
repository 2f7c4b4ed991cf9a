// The stages the physics benchmarks time, checked here to do what the benchmarks count on: racers
// staying on the track and passing the gates, the rider held, and each run of a stage the same.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "scenarios/PhysicsStages.h"

namespace engine::testing {
namespace {

struct StageRun {
  scenarios::RingStats stats;
  PhysicsStateHash hash;
  size_t objects = 0;
};

StageRun RunStage(void (*build)(Scene&, int), int racers, int frames) {
  Engine engine;
  engine.scenes().Register("Stage", [build, racers](Scene& scene) { build(scene, racers); });
  engine.scenes().Load("Stage");
  engine.scenes().ApplyPendingLoad();
  engine.RunFrames(frames);
  return {scenarios::MeasureRing(engine.scene()), engine.scene().Extension<PhysicsWorld>().StateHash(),
          engine.scene().objects().size()};
}

TEST(RingStages, RacersStayOnTheTrackMeetWhatTheyPassAndRunTheSameEveryTime) {
  const struct {
    const char* name;
    void (*build)(Scene&, int);
    size_t objects;
  } stages[] = {{"Ring", scenarios::BuildRingStage, 150 + 40 + 4 + 6 + 8},
                {"Nested", scenarios::BuildNestedStage, 585 + 6 + 8}};
  for (const auto& stage : stages) {
    SCOPED_TRACE(stage.name);
    const StageRun run = RunStage(stage.build, 6, 300);  // 5 s: 100 m along the ring
    EXPECT_EQ(run.objects, stage.objects);
    EXPECT_EQ(run.stats.racers, 6);
    EXPECT_GT(run.stats.lowestRacerY, 0.0f) << "a racer fell through the track";
    EXPECT_GT(run.stats.triggers, 6 * 5) << "racers pass gates or boosters every second";
    EXPECT_GT(run.stats.riderHeight, 0.5f) << "the ragdoll hangs on the first racer";
    EXPECT_EQ(RunStage(stage.build, 6, 300).hash.hash, run.hash.hash);
  }
}

}  // namespace
}  // namespace engine::testing
