// Content loading: reading a template file and instantiating it, per 1,000 objects.
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/fx/FxContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"

namespace {

namespace fs = std::filesystem;

// A track-like template: 100 sections of 10 objects, each a mesh of the palette with a box collider,
// some of them triggers, as the track files are made.
std::string ThousandObjects() {
  // Each section is one parent with nine parts, so 100 sections give 1,000 objects, and the
  // "Track" root makes 1,001.
  engine::Json sections = engine::Json::array();
  for (int s = 0; s < 100; ++s) {
    engine::Json parts = engine::Json::array();
    // Parts 0, 3 and 6 become triggers, 300 in the whole track; odd parts use "road", even ones
    // "wall".
    for (int p = 0; p < 9; ++p)
      parts.push_back({{"name", "Part" + std::to_string(p)},
                       {"position", {p * 1.5, 0.25, s * 6.0}},
                       {"scale", {1.2, 0.5, 5.5}},
                       {"components", engine::Json::array({
                                          {{"MeshRenderer", {{"mesh", "Box"}, {"material", p % 2 ? "road" : "wall"}}}},
                                          {{"BoxCollider", {{"isTrigger", p % 3 == 0}}}}})}});
    sections.push_back({{"name", "Section" + std::to_string(s)}, {"children", parts}});
  }
  return engine::Json::object({{"objects", {{{"name", "Track"}, {"children", sections}}}}}).dump();
}

void BM_LoadTemplate1000Objects(benchmark::State& state) {
  // The process id keeps benchmark processes running side by side out of each other's files.
  const fs::path root = fs::temp_directory_path() / ("content-bench-" + std::to_string(::getpid()));
  fs::create_directories(root / "Levels");
  // The unnamed stream is destroyed at the end of the statement, which writes the file out before
  // anything loads it.
  std::ofstream(root / "Levels" / "Big.json") << ThousandObjects();
  fs::create_directories(root / "shared");
  std::ofstream(root / "shared" / "materials.json") << R"({"materials": {"road": [0.3, 0.3, 0.4, 1], "wall": [1, 0.4, 0.2, 1]}})";
  engine::content::SetRoot(root.string());
  engine::RegisterRenderContent();
  engine::RegisterPhysicsContent();
  engine::RegisterFxContent();
  engine::Engine engine;
  engine.scenes().Register("Bench", [](engine::Scene&) {});
  engine.scenes().Load("Bench");
  // Instantiate needs a current scene to put the copy in, so an empty one is loaded first.
  engine.scenes().ApplyPendingLoad();
  for (auto _ : state) {
    // Dropping the loaded templates inside the timed part makes every iteration read and parse the
    // file again.
    engine.templates().Clear();
    engine::GameObject& track = engine.templates().LoadOrThrow("Levels/Big");
    engine::GameObject& placed = engine::Instantiate(track);
    benchmark::DoNotOptimize(&placed);
    // Removing the copy is not timed. The flush carries out the queued destroy, so copies don't
    // pile up from one iteration to the next.
    state.PauseTiming();
    engine::Destroy(placed);
    engine.scene().FlushDestroys();
    state.ResumeTiming();
  }
  state.counters["objects"] = 1001;
  engine::content::SetRoot("");
  fs::remove_all(root);
}
BENCHMARK(BM_LoadTemplate1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
