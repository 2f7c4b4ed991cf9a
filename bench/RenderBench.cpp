// Frame cost of the renderer on this machine's GL: 400 lit boxes under a camera and an interface of
// 300 buttons with labels, drawn offscreen and timed to glFinish; the empty frame (sky only) under
// every 3D frame; and process start to first frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kBoxes = 400;
constexpr int kButtons = 300;

void BuildBoxField(engine::Scene& scene) {
  engine::GameObject& camera = scene.CreateObject("Camera");
  camera.tag = "MainCamera";
  camera.transform().SetPosition({0, 9, -14});
  camera.transform().LookAt({0, 0, 12});
  camera.AddComponent<engine::Camera>();
  auto material = engine::Material::Create({0.8f, 0.5f, 0.3f, 1});
  // A 20×20 field in front of the camera, every box in view, so none is culled.
  for (int i = 0; i < kBoxes; ++i) {
    engine::GameObject& box = scene.CreateObject("Box");
    box.transform().SetPosition({float(i % 20 - 10) * 1.6f, 0.5f, float(i / 20) * 1.6f});
    box.transform().SetEulerAngles({0, float(i * 17 % 90), 0});
    auto& renderer = box.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(engine::PrimitiveType::Box);
    renderer.SetSharedMaterial(material);
  }
}

// A menu-like interface over the boxes through the UI module itself: 300 rounded buttons in a
// 10 × 30 grid, each with a short label, rebuilt and drawn every frame as the game's screens are.
void BuildInterface(engine::Scene& scene) {
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  const glm::vec2 cell(108, 64);
  for (int i = 0; i < kButtons; ++i) {
    engine::GameObject& button = scene.CreateObject("Button", &canvas.transform());
    button.AddComponent<engine::RectTransform>([&](engine::RectTransform& rt) {
      rt.SetAnchor({0, 1});
      rt.anchoredPosition = {float(i % 10) * cell.x + 6, -float(i / 10) * cell.y - 6};
      rt.sizeDelta = cell - glm::vec2(12);
    });
    button.AddComponent<engine::Image>([](engine::Image& image) {
      image.sprite = engine::Sprites::Get("pill");
      image.color = {0.1f, 0.2f, 0.4f, 0.7f};
    });
    engine::GameObject& label = scene.CreateObject("Label", &button.transform());
    label.AddComponent<engine::RectTransform>([](engine::RectTransform& rt) { rt.Stretch(); });
    label.AddComponent<engine::Text>([&](engine::Text& text) {
      text.text = "Item " + std::to_string(i);
      text.fontSize = 24;
    });
  }
}

std::string ThreadsLabel() {
  const char* threads = std::getenv("LP_NUM_THREADS");
  return std::string("LP_NUM_THREADS=") + (threads ? threads : "unset");
}

void BM_RenderFrame400Boxes300UiQuads(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  engine::Engine engine;
  engine.scenes().Register("Bench", [](engine::Scene& scene) {
    BuildBoxField(scene);
    BuildInterface(scene);
  });
  engine.scenes().Load("Bench");
  engine.scenes().ApplyPendingLoad();
  std::string error;
  auto target = engine::OffscreenTarget::Create(width, height, &error);
  if (!target) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  engine.RunFrames(3);  // shaders, buffers and the glyphs in the atlas made before timing
  target->Finish();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Tick(1.0 / 60.0);
    target->Finish();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1e3);
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["share_of_16.67ms"] = ms[ms.size() / 2] / (1000.0 / 60.0);
  }
  state.SetLabel(target->rendererName() + ", " + ThreadsLabel());
}
BENCHMARK(BM_RenderFrame400Boxes300UiQuads)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// The floor under every 3D frame: a camera over nothing, so only the clear, the sky and the
// readback are timed. Race frames are judged as a multiple of it at the same size.
void BM_RenderEmptyFrame(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  engine::Engine engine;
  engine.scenes().Register("Empty", [](engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 2, -6});
    camera.AddComponent<engine::Camera>();
  });
  engine.scenes().Load("Empty");
  engine.scenes().ApplyPendingLoad();
  std::string error;
  auto target = engine::OffscreenTarget::Create(width, height, &error);
  if (!target) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  engine.RunFrames(3);
  target->Finish();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Tick(1.0 / 60.0);
    target->Finish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1e3);
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
  state.SetLabel(target->rendererName() + ", " + ThreadsLabel());
}
BENCHMARK(BM_RenderEmptyFrame)
    ->ArgNames({"w", "h"})
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

#ifdef THRUSTERCUP_APP_PATH
// The whole application started as a process: shader compilation, scene building and the first
// frame drawn offscreen, read from the log line the renderer writes when that frame is done.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  std::vector<double> seconds;
  const std::string command =
      std::string("'") + THRUSTERCUP_APP_PATH +
      "' --screenshot /tmp/thrustercup-bench-first-frame.png --frames 1 --window 720x1280 2>&1";
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      state.SkipWithError("could not start the application");
      return;
    }
    char line[512];
    double found = -1;
    while (std::fgets(line, sizeof line, pipe)) {
      if (const char* at = std::strstr(line, "first frame presented ")) found = std::atof(at + 22);
    }
    pclose(pipe);
    if (found < 0) {
      state.SkipWithError("the application logged no first frame");
      return;
    }
    state.SetIterationTime(found);
    seconds.push_back(found);
  }
  std::sort(seconds.begin(), seconds.end());
  state.counters["median_s"] = seconds[seconds.size() / 2];
  state.SetLabel(ThreadsLabel());
}
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
