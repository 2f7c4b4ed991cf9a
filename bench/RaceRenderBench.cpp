// A mid-race frame of the game as it is played: the "Main" scene on the busiest track (or the stress
// track), six racers driving, the follow camera chasing the player, drawn offscreen to glFinish; and
// the race interface (standings, stage progress, joystick) on top of that same frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchTracks.h"
#include "GameContent.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "engine/audio/AudioOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Options.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsTier.h"
#include "engine/render/Offscreen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "racer/LevelPaths.h"
#include "racer/PlayerControls.h"
#include "ui/UIController.h"

namespace {

using engine::GameObject;

constexpr int kSettleFrames = 60 * 7;  // the countdown and a few seconds of racing
constexpr int kWrapEvery = 600;        // frames between putting the leaders back down the road
constexpr float kWrapFrom = 420, kWrapBy = 380;
constexpr int kUiBlock = 30;  // frames in a row with the interface on, then off

// Leaders are put back down the road before they reach the finish, so the race never ends.
void Wrap() {
  for (const auto& ref : game::MainController::mainController()->unfinishedList) {
    GameObject* racer = ref.Get();
    if (!racer) continue;
    glm::vec3 p = racer->transform().position();
    if (p.z < kWrapFrom) continue;
    p.z -= kWrapBy;
    racer->transform().SetPosition(p);
    racer->GetComponent<game::PlayerControls>()->OnRespawn();
  }
}

// CPU time of the whole process: the main thread and the rasteriser's threads.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

struct RaceView {
  engine::Engine engine;
  std::unique_ptr<engine::OffscreenTarget> target;
  std::string track;
  std::string error;
  int64_t frame = 0;
  double cpuMs = 0;  // of every thread of the process (the rasteriser's too), over the timed frames

  RaceView(long trackArg, int width, int height) {
    game::RegisterGameContent();
    engine::Platform::UseRecordingServices();
    engine::StartAudio({.headless = true, .wavPath = {}, .output = engine::AudioOutputChoice::None}, engine);
    track = bench::TrackForArg(trackArg);
    engine::Options::Set("forced-track", track);
    engine.scenes().Register("Boot", [](engine::Scene& scene) {
      GameObject& roster = scene.CreateObject("Roster");
      roster.AddComponent<game::GlobalParams>([](game::GlobalParams& p) { p.currentStage = 0; });
      roster.AddComponent<game::LevelPaths>();
    });
    engine.scenes().Load("Boot");
    engine.scenes().ApplyPendingLoad();
    target = engine::OffscreenTarget::Create(width, height, &error);
    if (!target) return;
    engine.scenes().Load("Main");
    engine.scenes().ApplyPendingLoad();
    engine.RunFrames(3);
    if (game::UIController* ui = game::UIController::uiController()) ui->StartGame();
    for (int i = 0; i < kSettleFrames; ++i) engine.Tick(1.0 / 60.0);
    target->Finish();
  }
  ~RaceView() { engine::Options::Clear(); }

  // One frame of 1/60 s to glFinish, in milliseconds.
  double Frame() {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuMs();
    engine.Tick(1.0 / 60.0);
    target->Finish();
    cpuMs += ProcessCpuMs() - cpuStart;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (++frame % kWrapEvery == 0) Wrap();
    return ms;
  }

  void ShowInterface(bool shown) {
    for (engine::Canvas* canvas : interface_) canvas->SetEnabled(shown);
  }
  void FindInterface() { interface_ = engine::Canvas::RootsOf(engine.scene()); }

 private:
  std::vector<engine::Canvas*> interface_;
};

double Median(std::vector<double> ms) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}
double Percentile(std::vector<double> ms, double p) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * p))];
}

// The 3D part alone at a graphics tier (2 high, 1 medium, 0 low): the interface's canvases are
// switched off.
void BM_RenderRaceFrame(benchmark::State& state) {
  const auto tier = engine::GraphicsTier(state.range(3));
  engine::GraphicsTiers::Set(tier);
  RaceView view(state.range(0), int(state.range(1)), int(state.range(2)));
  if (!view.target) {
    state.SkipWithError(("no offscreen GL: " + view.error).c_str());
    return;
  }
  view.FindInterface();
  view.ShowInterface(false);
  std::vector<double> ms;
  for (auto _ : state) {
    const double frame = view.Frame();
    state.SetIterationTime(frame / 1e3);
    ms.push_back(frame);
  }
  state.counters["median_ms"] = Median(ms);
  state.counters["p90_ms"] = Percentile(ms, 0.9);
  state.counters["cpu_ms"] = ms.empty() ? 0 : view.cpuMs / double(ms.size());
  state.counters["share_of_16.67ms"] = Median(ms) / (1000.0 / 60.0);
  state.counters["objects"] = double(view.engine.scene().objects().size());
  const engine::RenderStats& drawn = engine::RenderSystem::LastStats();
  state.counters["meshes_drawn"] = drawn.drawnRenderers;
  state.counters["meshes_culled"] = drawn.culledRenderers;
  state.counters["triangles"] = double(drawn.triangles);
  state.counters["draw_calls"] = drawn.drawCalls;
  if (const char* shot = std::getenv("THRUSTERCUP_BENCH_SHOT"))
    view.target->WritePng(std::string(shot) + "-" + std::to_string(state.range(1)) + "x" +
                          std::to_string(state.range(2)) + "-track" + std::to_string(state.range(0)) + "-" +
                          engine::TierName(tier) + ".png");
  state.SetLabel(view.track + ", " + view.target->rendererName());
  engine::GraphicsTiers::Set(engine::GraphicsTier::High);
}
BENCHMARK(BM_RenderRaceFrame)
    ->ArgNames({"track", "w", "h", "tier"})
    ->Args({0, 720, 1280, 2})
    ->Args({0, 720, 1280, 1})
    ->Args({0, 720, 1280, 0})
    ->Args({0, 1080, 1920, 2})
    ->Args({0, 1080, 1920, 1})
    ->Args({0, 1080, 1920, 0})
    ->Args({0, 780, 1688, 2})  // the web build's canvas on a 390x844 phone at its pixel ratio cap of 2
    ->Args({1, 720, 1280, 2})
    ->Args({1, 1080, 1920, 2})
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// The interface on top of the same frames: blocks of frames with it and without it, in turn, so
// the race moves on alike under both; the figure is the difference of their medians.
void BM_UiRaceFrame(benchmark::State& state) {
  RaceView view(state.range(0), int(state.range(1)), int(state.range(2)));
  if (!view.target) {
    state.SkipWithError(("no offscreen GL: " + view.error).c_str());
    return;
  }
  view.FindInterface();
  std::vector<double> with, without;
  int64_t i = 0;
  for (auto _ : state) {
    const bool shown = (i++ / kUiBlock) % 2 == 0;
    view.ShowInterface(shown);
    const double frame = view.Frame();
    state.SetIterationTime(frame / 1e3);
    (shown ? with : without).push_back(frame);
  }
  view.ShowInterface(true);
  state.counters["median_with_ui_ms"] = Median(with);
  state.counters["median_3d_ms"] = Median(without);
  state.counters["ui_ms"] = Median(with) - Median(without);
  state.counters["ui_share_of_16.67ms"] = (Median(with) - Median(without)) / (1000.0 / 60.0);
  if (const char* shot = std::getenv("THRUSTERCUP_BENCH_SHOT")) {
    view.Frame();
    view.target->WritePng(std::string(shot) + "-ui-" + std::to_string(state.range(1)) + "x" +
                          std::to_string(state.range(2)) + "-track" + std::to_string(state.range(0)) +
                          ".png");
  }
  state.SetLabel(view.track + ", " + view.target->rendererName());
}
BENCHMARK(BM_UiRaceFrame)
    ->ArgNames({"track", "w", "h"})
    ->Args({0, 1080, 1920})
    ->Args({1, 1080, 1920})
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
