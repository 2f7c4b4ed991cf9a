/*
 * Carries a player's drives from a recorded run into a track's template. ApplyPathRecording
 * switches on a field of the racer template, and WriteRecordedPaths gathers the stored paths and
 * the drive still held by the player's racer into one JSON file. StorePaths reads such a file
 * back, merges it into the LevelPaths on the track's root and rewrites the template.
 */
#include "PathRecording.h"

#include <cstdio>
#include <fstream>

#include "core/GlobalParams.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Options.h"
#include "level/LevelGenerator.h"
#include "racer/LevelPaths.h"

namespace app {

namespace {

constexpr const char* kRacerTemplate = "Racers/Racer";

// LevelPaths plays two roles: the one on the GlobalParams object holds the stored paths, the one
// on the racer holds the points of the current drive. Null when either the object or the component
// is absent.
game::LevelPaths* Collector() {
  game::GlobalParams* roster = game::GlobalParams::globalParams();
  return roster ? roster->GetComponent<game::LevelPaths>() : nullptr;
}

// The recorder on the player's racer of the running stage, if any.
const game::LevelPaths* PlayerRecorder() {
  game::LevelGenerator* generator = game::LevelGenerator::levelGenerator();
  engine::GameObject* player = generator ? generator->playerObject.Get() : nullptr;
  return player ? player->GetComponent<game::LevelPaths>() : nullptr;
}

}  // namespace

bool ApplyPathRecording() {
  if (!engine::Options::Has("record-paths")) return true;
  try {
    engine::content::Tune(kRacerTemplate, "Racer", "LevelPaths", "record", "true");
  } catch (const engine::ContentError& error) {
    engine::LogError("--record-paths: ", error.what());
    return false;
  }
  engine::LogInfo("recording the player's drives (with --dev: W stores the drive, A freezes the game)");
  return true;
}

void WriteRecordedPaths() {
  if (!engine::Options::Has("paths-out")) return;
  std::vector<game::LevelPaths::LevelPathList> paths;
  // A copy, so adding the unstored drive below does not change the collector's own list.
  if (const game::LevelPaths* collector = Collector()) paths = collector->levelPaths;
  // A drive the author did not store with W (an autopilot run) is stored now.
  if (const game::LevelPaths* recorder = PlayerRecorder(); recorder && recorder->positionList().size() >= 2) {
    const auto& drive = recorder->positionList();
    // Only the last stored path is compared, point for point. A drive stored with W and not
    // extended since is equal and is not added twice; one more point after W makes it differ, and
    // the longer drive becomes another entry.
    const bool stored = !paths.empty() && paths.back().path == drive;
    if (!stored) paths.push_back({drive, 0});
  }
  engine::Json out = engine::Json::object({{"paths", engine::Json::array()}});
  engine::Json& list = out["paths"];
  for (const auto& entry : paths) {
    engine::Json points = engine::Json::array();
    for (const glm::vec3& p : entry.path)
      points.push_back({engine::FloatJson(p.x), engine::FloatJson(p.y), engine::FloatJson(p.z)});
    list.push_back({{"path", points}, {"level", entry.level}});
  }
  const std::string file = engine::Options::Get("paths-out");
  std::ofstream(file, std::ios::trunc) << engine::content::Format(out);
  engine::LogInfo("wrote ", paths.size(), " recorded path(s) to ", file);
}

int StorePaths() {
  const std::string file = engine::Options::Get("store-paths"), track = engine::Options::Get("track");
  // Exit code 2 means wrong usage; 1, below, means that reading, loading or writing failed.
  if (track.empty()) {
    std::fprintf(stderr, "--store-paths needs --track RESOURCE_PATH (e.g. Levels/World1/World1_Level3)\n");
    return 2;
  }
  // The template file is written last, so a malformed FILE or a track without LevelPaths throws
  // before the file is touched.
  try {
    const engine::Json recorded = engine::content::ParseFile(file);
    std::vector<game::LevelPaths::LevelPathList> paths;
    for (const engine::Json& entry : recorded.at("paths")) {
      game::LevelPaths::LevelPathList path;
      for (const engine::Json& p : entry.at("path"))
        path.path.emplace_back(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
      // An entry without "level" counts as level 0.
      path.level = entry.value("level", 0);
      // Paths of fewer than two points are dropped, the same limit the writer puts on an unstored
      // drive, and are not counted in the message below.
      if (path.path.size() >= 2) paths.push_back(std::move(path));
    }
    engine::GameObject& root = engine::Engine::Get().templates().LoadOrThrow(track);
    auto* stored = root.GetComponent<game::LevelPaths>();
    if (!stored) throw engine::ContentError(track + ": the track's root has no LevelPaths");
    // With 3 paths in the template and 2 read, the result is 5, or 2 with --replace-paths.
    if (engine::Options::Has("replace-paths")) stored->levelPaths.clear();
    stored->levelPaths.insert(stored->levelPaths.end(), paths.begin(), paths.end());
    engine::content::WriteFile(engine::content::TemplateFile(track),
                               engine::content::Format(engine::content::Dump(root.store())));
    std::printf("%s: %zu path(s) stored, %zu in all\n", track.c_str(), paths.size(),
                stored->levelPaths.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "--store-paths: %s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace app
