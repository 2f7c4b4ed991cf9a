// thrustercup in a browser: the same start as the native executable, then the page's canvas. The
// browser calls the game's frames after main has returned, so the engine and what the frame driver
// uses live on the heap for as long as the page does.
#include <memory>

#include "AppSetup.h"
#include "Autopilot.h"
#include "ContentCommands.h"
#include "HeadlessRun.h"
#include "InterfaceProbe.h"
#include "LaunchOptions.h"
#include "WindowRun.h"
#include "boot/SdkBoot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Options.h"

int main(int argc, char** argv) {
  const auto unknown = app::ReadLaunchOptions(argc, argv);
  if (!unknown.empty()) {
    engine::LogError("unknown option \"", unknown.front(), "\" in the page's address");
    return 2;
  }
  // Never deleted: the page ends with the tab, and the frames keep running after main returns.
  auto& engine = *new engine::Engine;
  app::ApplyContentRoot();
  const std::string startScene = engine::Options::Get("scene", app::RegisterContent(engine));
  if (!app::ApplyCommonOptions() || !app::ApplyTuning()) return 2;
  // The autopilot plays through the input path, as natively.
  auto* autopilot = new std::unique_ptr<app::Autopilot>;
  if (!app::Autopilot::Create(engine, *autopilot)) return 2;
  boot::SdkBoot::Start();
  engine.scenes().Load(startScene);
  engine.scenes().ApplyPendingLoad();
  // "?headless=1" runs on the virtual clock without drawing, all at once: the logic's speed in
  // WebAssembly (the page is busy until it ends).
  if (engine::Options::Has("headless")) return app::RunHeadless(engine);
  app::InstallInterfaceProbe();
  return app::RunWindow(engine);
}
