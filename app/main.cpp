// thrustercup: plays the game in a window, runs it headless on the virtual clock, or takes a screenshot.
#include <cstdio>
#include <memory>

#include "AppSetup.h"
#include "Autopilot.h"
#include "ContentCommands.h"
#include "HeadlessRun.h"
#include "LaunchOptions.h"
#include "PathRecording.h"
#include "PlayerViewMeter.h"
#include "ScreenshotRun.h"
#include "WindowRun.h"
#include "boot/SdkBoot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Options.h"
#include "level/LevelGenerator.h"

int main(int argc, char** argv) {
  const auto unknown = app::ReadLaunchOptions(argc, argv);
  if (engine::Options::Has("help")) {
    // The help of the command as it was typed (a path to the build, or a script that passes it on).
    std::fputs(app::Usage(argc > 0 && argv[0] ? argv[0] : "thrustercup").c_str(), stdout);
    return 0;
  }
  if (!unknown.empty()) {
    engine::LogError("unknown argument \"", unknown.front(), "\"; try --help");
    return 2;
  }
  engine::Engine engine;
  app::ApplyContentRoot();
  const std::string startScene = engine::Options::Get("scene", app::RegisterContent(engine));
  // The content commands need no sound, window or publisher services.
  if (engine::Options::Has("check-content")) return app::CheckContent();
  if (engine::Options::Has("format-content")) return app::FormatContent();
  if (engine::Options::Has("dump-scene")) return app::DumpScene(engine, engine::Options::Get("dump-scene"));
  // The tuning a run would race with, --tune applied.
  if (engine::Options::Has("dump-tuning"))
    return app::ApplyTuning() ? app::DumpTuning(engine, engine::Options::Get("dump-tuning")) : 2;
  if (engine::Options::Has("store-paths")) return app::StorePaths();
  if (!app::ApplyCommonOptions() || !app::ApplyTuning() || !app::ApplyPathRecording()) return 2;
  // The autopilot plays through the input path in every mode: headless, screenshot or window.
  std::unique_ptr<app::Autopilot> autopilot;
  if (!app::Autopilot::Create(engine, autopilot)) return 2;
  // Beside the autopilot, whether its racer stays in sight (the playtest's player_visible).
  std::unique_ptr<app::PlayerViewMeter> viewMeter;
  if (autopilot) viewMeter = std::make_unique<app::PlayerViewMeter>(engine);
  // In the game's own scenes Escape belongs to the game (it closes popups and quits only from the
  // bare main menu), in the loading scene too, where the consent popup may be open; the demos
  // leave it to the window.
  if (startScene == "Loading" || startScene == "Main") engine::Application::SetEscapeQuits(false);
  // The start-up hook runs before the first scene loads; the SDK's object survives every load.
  boot::SdkBoot::Start();
  engine.scenes().Load(startScene);
  engine.scenes().ApplyPendingLoad();
  int code = 0;
  if (engine::Options::Has("screenshot"))
    code = app::RunScreenshot(engine);
  else if (engine::Options::Has("headless"))
    code = app::RunHeadless(engine);
  else
    code = app::RunWindow(engine);
  app::WriteRecordedPaths();
  // A stage whose content the race cannot run was refused: the run ends as --check-content would.
  if (code == 0 && game::LevelGenerator::StageRefused()) code = 1;
  return code;
}
