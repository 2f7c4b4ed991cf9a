/*
 * Runs the content options of the command line through engine::content and turns the outcome into
 * a bool or a process exit code. The dump and format commands print results on stdout and problems
 * on stderr, so their output can be piped. Tuning changes content in memory, so it has to come
 * before a dump that should show it.
 */
#include "ContentCommands.h"

#include <cstdio>
#include <sstream>

#include "TuningReport.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/platform/Options.h"

namespace app {

void ApplyContentRoot() {
  if (engine::Options::Has("assets")) engine::content::SetRoot(engine::Options::Get("assets"));
}

bool ApplyTuning() {
  if (!engine::Options::Has("tune")) return true;
  std::stringstream assignments(engine::Options::Get("tune"));
  for (std::string assignment; std::getline(assignments, assignment, ';');) {
    // Leading or doubled semicolons give empty pieces: "a;;b" tunes a, then b.
    if (assignment.empty()) continue;
    try {
      engine::content::Tune(assignment);
      engine::LogInfo("tuned ", assignment);
    } catch (const engine::ContentError& error) {
      engine::LogError("--tune: ", error.what());
      // Stops at the first assignment that fails; those before it are not rolled back here.
      return false;
    }
  }
  return true;
}

int CheckContent() {
  const std::vector<std::string> problems = engine::content::CheckAll();
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
  const auto listing = engine::content::List();
  if (!problems.empty()) {
    std::fprintf(stderr, "content: %zu problem(s) in %s\n", problems.size(), engine::content::Root().c_str());
    return 1;
  }
  std::printf("content ok: %zu scenes, %zu templates in %s\n", listing.scenes.size(),
              listing.templates.size(), engine::content::Root().c_str());
  return 0;
}

int FormatContent() {
  std::vector<std::string> problems;
  for (const std::string& file : engine::content::FormatAll(&problems))
    std::printf("formatted %s\n", file.c_str());
  for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
  return problems.empty() ? 0 : 1;
}

int DumpScene(engine::Engine& engine, const std::string& name) {
  engine::Scene scene(name);
  try {
    engine.scenes().Build(name, scene);
    // The whole text is built before fputs runs, so a ContentError leaves stdout empty.
    std::fputs(engine::content::Format(engine::content::Dump(scene)).c_str(), stdout);
  } catch (const engine::ContentError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

int DumpTuning(engine::Engine& engine, const std::string& name) {
  try {
    // A scene wins over a template of the same name; any other name is tried as a template.
    if (engine::content::HasScene(name)) {
      engine::Scene scene(name);
      engine.scenes().Build(name, scene);
      std::printf("%s\n", game::TuningReport(scene).dump(2).c_str());
    } else {
      std::printf("%s\n", game::TuningReport(engine.templates().LoadOrThrow(name).store()).dump(2).c_str());
    }
  } catch (const engine::ContentError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace app
