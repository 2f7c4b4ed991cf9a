// Frame cost of the renderer on this machine's GL: 400 lit boxes under a camera and a UI-like layer
// of 300 panels with labels, drawn offscreen and timed to glFinish; and process start to first frame.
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
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kBoxes = 400;
constexpr int kPanels = 300;
constexpr int kGlyphsPerLabel = 8;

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

// Stands in for the UI module's canvas: one atlas holding a panel sprite and glyph cells, 300
// panels each with an eight-glyph label, as a menu screen full of buttons would draw.
class UiLayer {
 public:
  UiLayer() {
    passId_ = engine::RenderPasses::Add(engine::kRenderUi, [this](const engine::ViewSize& view) { Draw(view); });
  }
  ~UiLayer() { engine::RenderPasses::Remove(passId_); }

 private:
  void Draw(const engine::ViewSize& view) {
    if (!atlas_) {
      std::vector<uint8_t> pixels(256 * 256 * 4);
      for (size_t i = 0; i < pixels.size(); i += 4) {
        const size_t x = (i / 4) % 256, y = (i / 4) / 256;
        const uint8_t on = ((x / 4 + y / 4) % 3 == 0) ? 255 : 0;  // some coverage, like glyphs
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        pixels[i + 3] = y < 64 ? 255 : on;
      }
      atlas_ = std::make_unique<engine::Texture>(256, 256, pixels);
      batch_ = std::make_unique<engine::QuadBatch>();
    }
    const float w = float(view.width), h = float(view.height);
    const float panelW = w / 6.0f, panelH = h / 50.0f * 1.6f;
    for (int i = 0; i < kPanels; ++i) {
      const glm::vec2 at(float(i % 6) * panelW, float(i / 6) * (h / 50.0f));
      batch_->Add(at, {panelW * 0.95f, panelH * 0.6f}, {0.1f, 0.2f, 0.4f, 0.6f}, atlas_.get(), {0, 0}, {1, 0.25f});
      for (int g = 0; g < kGlyphsPerLabel; ++g) {
        const float cell = float((i + g) % 16) / 16.0f;
        batch_->Add(at + glm::vec2(4 + float(g) * panelH * 0.4f, 2), {panelH * 0.38f, panelH * 0.5f}, {1, 1, 1, 0.95f},
                    atlas_.get(), {cell, 0.3f}, {cell + 1.0f / 16.0f, 0.4f});
      }
    }
    batch_->Flush(view.width, view.height);
  }

  int passId_ = 0;
  std::unique_ptr<engine::Texture> atlas_;
  std::unique_ptr<engine::QuadBatch> batch_;
};

std::string ThreadsLabel() {
  const char* threads = std::getenv("LP_NUM_THREADS");
  return std::string("LP_NUM_THREADS=") + (threads ? threads : "unset");
}

void BM_RenderFrame400Boxes300UiQuads(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  engine::Engine engine;
  engine.scenes().Register("Bench", BuildBoxField);
  engine.scenes().Load("Bench");
  engine.scenes().ApplyPendingLoad();
  std::string error;
  auto target = engine::OffscreenTarget::Create(width, height, &error);
  if (!target) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  UiLayer ui;
  engine.RunFrames(3);  // shaders, buffers and the atlas made before timing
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

#ifdef THRUSTERCUP_APP_PATH
// The whole application started as a process: shader compilation, scene building and the first
// frame drawn offscreen, read from the log line the renderer writes when that frame is done.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  std::vector<double> seconds;
  const std::string command = std::string("'") + THRUSTERCUP_APP_PATH +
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
