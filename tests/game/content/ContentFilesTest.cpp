// Every scene and template the game ships: it loads, every reference resolves, the game's limits
// hold, and the file is in the form the dumper writes (so dumps reproduce the sources).
#include <gtest/gtest.h>

#include "GameContent.h"
#include "TuningReport.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"

namespace game::testing {
namespace {

// Makes one test case of each scene and template that engine::content::List() reports, loads it
// and compares a dump of the loaded objects with the parsed source file. Files() runs while the
// tests are being registered, before any fixture exists. A separate test runs the content checks
// over everything at once.
struct ContentFile {
  bool scene;
  std::string name;
};

std::vector<ContentFile> Files() {
  std::vector<ContentFile> files;
  const auto listing = engine::content::List();
  for (const auto& name : listing.scenes) files.push_back({true, name});
  for (const auto& path : listing.templates) files.push_back({false, path});
  return files;
}

class ShippedContent : public ::testing::TestWithParam<ContentFile> {
 protected:
  ShippedContent() { RegisterGameContent(); }
  engine::Engine engine;
};

TEST_P(ShippedContent, LoadsAndDumpsBackToItsSource) {
  const ContentFile& file = GetParam();
  engine::Scene scene(file.name);
  const engine::ObjectStore* store = nullptr;
  try {
    if (file.scene) {
      engine::content::ReadScene(file.name, scene);
      store = &scene;
    } else {
      store = &engine.templates().LoadOrThrow(file.name).store();
    }
  } catch (const engine::ContentError& error) {
    FAIL() << error.what();
  }
  const std::string path =
      file.scene ? engine::content::SceneFile(file.name) : engine::content::TemplateFile(file.name);
  EXPECT_TRUE(engine::content::SameContent(engine::content::Dump(*store), engine::content::ParseFile(path)))
      << path << " is not in the dumper's form: run thrustercup --format-content";
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedContent, ::testing::ValuesIn(Files()), [](const auto& param) {
  // Test names may hold only letters, digits and underscores: scene "Main" becomes "scene_Main",
  // and template "Racers/Racer" becomes "Racers_Racer".
  std::string name = (param.param.scene ? "scene_" : "") + param.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST(ShippedContentLimits, HoldEverywhere) {
  RegisterGameContent();
  engine::Engine engine;
  const std::vector<std::string> problems = engine::content::CheckAll();
  // ADD_FAILURE does not stop the test, so one run lists every problem.
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

// The feel values a run races with are read back whole: the file's own and the in-code defaults
// the file leaves out, each under its object and component, a --tune included.
TEST(TuningReport, HoldsEveryFieldOfEveryComponentDefaultsIncluded) {
  RegisterGameContent();
  engine::Engine engine;
  engine::GameObject& racer = engine.templates().LoadOrThrow("Racers/Racer");
  const engine::Json report = TuningReport(racer.store());
  const engine::Json& mover = report["Racer"]["BodyMover"];
  EXPECT_EQ(mover["defaultSpeed"], 20);  // the file's
  EXPECT_EQ(mover["lossShare"], 0.25);   // the default
  EXPECT_EQ(mover["rocket"], "Racer/Rocket");
  EXPECT_TRUE(report["Racer"].contains("RotationBasedOnGround"));
  EXPECT_FALSE(report["Racer"]["BodyMover"].contains("speed"));  // run state is no tuning
  engine::content::Tune("Racers/Racer", "Racer", "BodyMover", "lossShare", "0.3");
  EXPECT_FLOAT_EQ(TuningReport(racer.store())["Racer"]["BodyMover"]["lossShare"].get<float>(), 0.3f);
}

}  // namespace
}  // namespace game::testing
