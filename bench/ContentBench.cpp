// Content loading: reading a template file and instantiating it, per 1,000 objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/fx/FxContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A track-like template: 100 sections of 10 objects, each a mesh of the palette with a box collider,
// some of them triggers, as the track files are made.
std::string ThousandObjects() {
  engine::Json sections = engine::Json::array();
  for (int s = 0; s < 100; ++s) {
    engine::Json parts = engine::Json::array();
    for (int p = 0; p < 9; ++p)
      parts.push_back(
          {{"name", "Part" + std::to_string(p)},
           {"position", {p * 1.5, 0.25, s * 6.0}},
           {"scale", {1.2, 0.5, 5.5}},
           {"components",
            engine::Json::array({{{"MeshRenderer", {{"mesh", "Box"}, {"material", p % 2 ? "road" : "wall"}}}},
                                 {{"BoxCollider", {{"isTrigger", p % 3 == 0}}}}})}});
    sections.push_back({{"name", "Section" + std::to_string(s)}, {"children", parts}});
  }
  return engine::Json::object({{"objects", {{{"name", "Track"}, {"children", sections}}}}}).dump();
}

// A content folder of one template, an engine with the engine's components registered and a
// running scene to place copies in.
class ContentBench {
 public:
  explicit ContentBench(const std::string& templateText) {
    fs::create_directories(root_ / "Levels");
    std::ofstream(root_ / "Levels" / "Big.json") << templateText;
    fs::create_directories(root_ / "shared");
    std::ofstream(root_ / "shared" / "materials.json")
        << R"({"materials": {"road": [0.3, 0.3, 0.4, 1], "wall": [1, 0.4, 0.2, 1]}})";
    engine::content::SetRoot(root_.path().string());
    engine::RegisterRenderContent();
    engine::RegisterPhysicsContent();
    engine::RegisterFxContent();
    engine.scenes().Register("Bench", [](engine::Scene&) {});
    engine.scenes().Load("Bench");
    engine.scenes().ApplyPendingLoad();
  }
  ~ContentBench() { engine::content::SetRoot(""); }

  engine::Engine engine;

 private:
  tests::TempFolder root_{"content-bench"};
};

void BM_LoadTemplate1000Objects(benchmark::State& state) {
  ContentBench bench(ThousandObjects());
  engine::Engine& engine = bench.engine;
  for (auto _ : state) {
    engine.templates().Clear();
    engine::GameObject& track = engine.templates().LoadOrThrow("Levels/Big");
    engine::GameObject& placed = engine::Instantiate(track);
    benchmark::DoNotOptimize(&placed);
    state.PauseTiming();
    engine::Destroy(placed);
    engine.scene().FlushDestroys();
    state.ResumeTiming();
  }
  state.counters["objects"] = 1001;
}
BENCHMARK(BM_LoadTemplate1000Objects)->Unit(benchmark::kMillisecond);

// Objects each the only child of the one before, `levels` deep: the load must stay linear in the
// file's size however deep the file goes (250 levels is about the deepest a file may be).
std::string Chain(int levels) {
  std::string text = R"({"objects": [)";
  for (int i = 1; i < levels; ++i) text += R"({"name": "L", "position": [0, 1, 0], "children": [)";
  text += R"({"name": "L"})";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text + "]}";
}

// One load of a template file, with the check a content author's --check-content runs after it:
// dumped back and compared with the file.
void LoadAndCompare(benchmark::State& state, const std::string& text) {
  ContentBench bench(text);
  engine::Engine& engine = bench.engine;
  const std::string file = engine::content::TemplateFile("Levels/Big");
  for (auto _ : state) {
    engine.templates().Clear();
    const engine::GameObject& root = engine.templates().LoadOrThrow("Levels/Big");
    benchmark::DoNotOptimize(
        engine::content::SameContent(engine::content::Dump(root.store()), engine::content::ParseFile(file)));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_LoadDeepTemplate(benchmark::State& state) {
  LoadAndCompare(state, Chain(int(state.range(0))));
  state.counters["levels"] = double(state.range(0));
}
BENCHMARK(BM_LoadDeepTemplate)->Arg(50)->Arg(250)->Unit(benchmark::kMillisecond);

// A flat template of `objects` objects, each with a position and a rotated child.
void BM_LoadWideTemplate(benchmark::State& state) {
  std::string children;
  for (int64_t i = 0; i < state.range(0); ++i)
    children += (i ? "," : "") + std::string(R"({"name": "O", "position": [)") + std::to_string(i) +
                R"(, 0.5, 1.25], "children": [{"name": "C", "rotation": [0, 90, 0]}]})";
  LoadAndCompare(state, R"({"objects": [{"name": "Root", "children": [)" + children + "]}]}");
  state.counters["objects"] = double(2 * state.range(0) + 1);
}
BENCHMARK(BM_LoadWideTemplate)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
