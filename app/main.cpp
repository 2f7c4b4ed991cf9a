// thrustercup: plays the game in a window, runs it headless on the virtual clock, or takes a screenshot.
#include <cstdio>

#include "AppSetup.h"
#include "HeadlessRun.h"
#include "ScreenshotRun.h"
#include "WindowRun.h"
#include "boot/SdkBoot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Options.h"

int main(int argc, char** argv) {
  const auto unknown = engine::Options::Parse(argc, argv, {"headless", "dev", "help"});
  if (engine::Options::Has("help")) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  if (!unknown.empty()) {
    engine::LogError("unknown argument \"", unknown.front(), "\"; try --help");
    return 2;
  }
  engine::Engine engine;
  if (!app::ApplyCommonOptions()) return 2;
  const std::string startScene = engine::Options::Get("scene", app::RegisterContent(engine));
  engine.scenes().Load(startScene);
  engine.scenes().ApplyPendingLoad();
  // The publisher SDK's object survives every later scene load.
  boot::SdkBoot::Start();
  if (engine::Options::Has("screenshot")) return app::RunScreenshot(engine);
  if (engine::Options::Has("headless")) return app::RunHeadless(engine);
  return app::RunWindow(engine);
}
