#include "AppSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Input.h"
#include "engine/platform/Options.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"

namespace app {

const char* Usage() {
  return R"(thrustercup - rocket racing

Usage: thrustercup [options]

  --headless            run without a window on the virtual clock (1/60 s a frame)
  --frames N            headless or screenshot: number of frames to run (headless default 3600)
  --seed N              seed of the game's random numbers (default: from the clock; logged)
  --data-dir DIR        folder for settings, SDK storage and caches (default: per-user data folder)
  --trace FILE          write the run trace (JSON Lines) to FILE
  --input-script FILE   feed timed pointer and key events from FILE (JSON Lines, by frame)
  --dev                 development build: enables the development keys
  --platform NAME       android, ios or desktop (default: detected)
  --scene NAME          start with this registered scene instead of the default
  --help                this text
)";
}

bool ApplyCommonOptions() {
  using engine::Options;
  if (Options::Has("data-dir")) engine::DataFolder::SetPath(Options::Get("data-dir"));
  if (Options::Has("trace") && !engine::trace::Open(Options::Get("trace"))) return false;
  engine::Random::InitFromOptions();
  // Both log what they could not understand; a mistyped option must not start a different game.
  return engine::Input::InitFromOptions() && engine::Platform::InitFromOptions();
}

std::string RegisterContent(engine::Engine& engine) {
  (void)engine;
  return "";
}

}  // namespace app
