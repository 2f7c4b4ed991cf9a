// Physics cost: one fixed step of the reference stage, with contacts diffed and callbacks delivered, and
// of a stage built the way track templates nest their pieces.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "scenarios/PhysicsStages.h"

namespace {

void BM_PhysicsStepReferenceStage(benchmark::State& state) {
  const int racers = int(state.range(0));
  engine::Engine engine;
  engine.scenes().Register("Stage",
                           [racers](engine::Scene& scene) { scenarios::BuildRingStage(scene, racers); });
  engine.scenes().Load("Stage");
  engine.scenes().ApplyPendingLoad();
  engine.RunFrames(120);  // everything has landed and the rider hangs on
  // A frame on the virtual clock holds exactly one fixed step; the rest of the frame is nearly empty.
  for (auto _ : state) engine.Tick(1.0 / 60.0);
  // Shows that the stage did what it should: racers on the track, gates passed, the rider still held.
  const scenarios::RingStats stats = scenarios::MeasureRing(engine.scene());
  state.counters["gates_per_racer_per_s"] =
      benchmark::Counter(double(stats.triggers) / racers / (double(state.iterations()) / 60));
  state.counters["lowest_racer_y"] = stats.lowestRacerY;
  state.counters["rider_height"] = stats.riderHeight;
}
BENCHMARK(BM_PhysicsStepReferenceStage)
    ->ArgName("racers")
    ->Arg(6)
    ->Arg(30)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PhysicsStepNestedTrack(benchmark::State& state) {
  engine::Engine engine;
  engine.scenes().Register("Nested", [](engine::Scene& scene) { scenarios::BuildNestedStage(scene, 6); });
  engine.scenes().Load("Nested");
  engine.scenes().ApplyPendingLoad();
  engine.RunFrames(120);
  for (auto _ : state) engine.Tick(1.0 / 60.0);
  const scenarios::RingStats stats = scenarios::MeasureRing(engine.scene());
  state.counters["objects"] = double(engine.scene().objects().size());
  state.counters["boosters_per_racer_per_s"] =
      benchmark::Counter(double(stats.triggers) / 6 / (double(state.iterations()) / 60));
  state.counters["lowest_racer_y"] = stats.lowestRacerY;
}
BENCHMARK(BM_PhysicsStepNestedTrack)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
