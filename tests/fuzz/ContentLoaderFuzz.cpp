// The content loader over any text: it accepts the text or refuses it with a ContentError, and
// whatever it accepts the dumper writes, and that dump loads back and dumps to the same text (the
// dumper is a fixed point for every value the loader accepts). The engine's own components are
// registered, and a probe with a field of every kind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioContent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonIn.h"
#include "engine/fx/FxContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "support/TempFolder.h"

namespace {

class FuzzProbe final : public engine::Behaviour<FuzzProbe> {
 public:
  enum class Mode { Walk, Fly };
  struct Entry {
    std::vector<glm::vec3> points;
    int level = 0;
    void Describe(engine::Fields& f) { f("points", points)("level", level); }
  };

  float speed = 1;
  double exact = 0.5;
  int count = 0;
  unsigned flags = 0;
  uint8_t small = 0;
  long long big = 0;
  bool on = false;
  std::string label;
  glm::vec2 size{1};
  glm::vec4 color{1};
  Mode mode = Mode::Walk;
  engine::Ref<engine::GameObject> target;
  engine::Ref<FuzzProbe> partner;
  engine::TemplateRef spawn;
  std::vector<engine::Ref<engine::GameObject>> spots;
  std::vector<Entry> entries;
  std::vector<float> weights;

  void Describe(engine::Fields& f) override {
    f("speed", speed)("exact", exact)("count", count)("flags", flags)("small", small)("big", big)("on", on);
    f("label", label)("size", size)("color", color);
    f.Enum("mode", mode, {{"Walk", Mode::Walk}, {"Fly", Mode::Fly}});
    f("target", target)("partner", partner)("spawn", spawn)("spots", spots)("entries", entries)("weights",
                                                                                                weights);
  }
};

struct World {
  tests::TempFolder root{"fuzz-content"};
  std::unique_ptr<engine::Engine> engine;

  World() {
    root.MakeFolder("Props");
    root.MakeFolder("shared");
    std::ofstream(root / "Props" / "Pad.json")
        << R"({"objects": [{"name": "Pad", "components": [{"FuzzProbe": {"speed": 5, "target": "Pad/Spot"}},
             {"BoxCollider": {"isTrigger": true}}], "children": [{"name": "Spot", "position": [0, 1, 0]}]}]})";
    std::ofstream(root / "shared" / "materials.json") << R"({"materials": {"road": [0.3, 0.3, 0.4, 1]}})";
    engine::content::SetRoot(root.path().string());
    engine::RegisterRenderContent();
    engine::RegisterPhysicsContent();
    engine::RegisterFxContent();
    engine::RegisterUiContent();
    engine::RegisterAudioContent();
    engine::ComponentRegistry::Register<FuzzProbe>("FuzzProbe");
    engine = std::make_unique<engine::Engine>();
  }
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// The dump of what `document` loads into a fresh template, or nothing when the loader refuses it.
bool LoadAndDump(const engine::JsonIn& document, engine::Json& dumped) {
  engine::Template store;
  try {
    engine::content::ReadObjects(document, store, "fuzz");
  } catch (const engine::ContentError&) {
    return false;
  }
  try {
    dumped = engine::content::Dump(store);
  } catch (const engine::ContentError& error) {
    Fail(std::string("loaded but cannot be dumped: ") + error.what());
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Static, so the content folder goes when the run ends.
  static World world;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::JsonDocument first;
  try {
    first = engine::JsonDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const engine::JsonError&) {
    return 0;
  }
  engine::Json dumped;
  if (!LoadAndDump(first.root(), dumped)) return 0;
  const std::string text = engine::content::Format(dumped);
  engine::JsonDocument second;
  try {
    second = engine::JsonDocument::Parse(text);
  } catch (const engine::JsonError& error) {
    Fail(std::string("the dump does not read: ") + error.what() + "\n" + text);
  }
  engine::Json again;
  if (!LoadAndDump(second.root(), again)) Fail("the dump does not load:\n" + text);
  if (again.dump() != dumped.dump()) Fail("dump, load, dump differ:\n" + dumped.dump() + "\n" + again.dump());
  return 0;
}
