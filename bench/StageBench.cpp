// Stage loading: "Main" with the largest track and six racers, from the load request to the first
// frame ready (the stage built), with the track templates read from their files or already kept.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchTracks.h"
#include "GameContent.h"
#include "engine/audio/AudioOptions.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Options.h"
#include "engine/platform/Platform.h"
#include "scenarios/GameStages.h"

namespace {

void BM_StageLoad(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  game::RegisterGameContent();
  engine::Platform::UseRecordingServices();
  engine::Engine engine;
  engine::StartAudio({.headless = true, .wavPath = {}, .output = engine::AudioOutputChoice::None}, engine);
  const std::string track = bench::LargestTrack();
  engine::Options::Set("forced-track", track);
  engine.scenes().Register("Boot", scenarios::BuildRoster);
  engine.scenes().Load("Boot");
  engine.scenes().ApplyPendingLoad();
  size_t objects = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      engine.templates().Clear();
      state.ResumeTiming();
    }
    engine.scenes().Load("Main");
    engine.scenes().ApplyPendingLoad();
    engine.Tick(1.0 / 60.0);  // Start: the stage is built in the first frame
    objects = engine.scene().objects().size();
  }
  state.SetLabel(track);
  state.counters["objects"] = double(objects);
  engine::Options::Clear();
}
BENCHMARK(BM_StageLoad)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
