#include "HeadlessRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Options.h"

namespace app {

namespace {
constexpr long long kDefaultHeadlessFrames = 3600;  // one minute of game
}

int RunHeadless(engine::Engine& engine) {
  const long long frames = engine::Options::GetInt("frames", kDefaultHeadlessFrames);
  if (frames < 0) {
    engine::LogError("--frames must be 0 or more");
    return 2;
  }
  long long frame = 0;
  while (frame < frames && !engine.quitRequested()) {
    engine.Tick(1.0 / 60.0);
    ++frame;
  }
  engine::trace::Write("run_end", {{"frames", frame}, {"quit", engine.quitRequested()}});
  engine::LogInfo("headless run ended after ", frame, " frames");
  return 0;
}

}  // namespace app
