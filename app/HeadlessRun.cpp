#include "HeadlessRun.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "WindowRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/platform/Options.h"
#include "sdk/Zarvek.h"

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
  // The interface lays out for the size a window or a screenshot of the same run would have, so
  // a headless run finds buttons where a screenshot run draws them.
  int width = 540, height = 960;
  if (!WindowSizeFromOptions(width, height)) return 2;
  engine::Screen::SetSize(width, height, 1.0f);
  std::ofstream frameTimes;
  if (!FrameTimesFromOptions(frameTimes)) return 2;
  long long frame = 0;
  double longest = 0;
  while (frame < frames && !engine.quitRequested()) {
    const auto start = std::chrono::steady_clock::now();
    const double pacedBefore = sdk::Zarvek::networkPacingSeconds();
    engine.Tick(1.0 / 60.0);
    ++frame;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Holding a frame back until the wall clock catches up with a pending request is not work.
    const double paced = (sdk::Zarvek::networkPacingSeconds() - pacedBefore) * 1000;
    longest = std::max(longest, ms - paced);
    if (frameTimes)
      frameTimes << "{\"frame\":" << frame << ",\"ms\":" << ms << ",\"paced_ms\":" << paced << "}\n";
  }
  engine::trace::Write("run_end", {{"frames", frame}, {"quit", engine.quitRequested()}});
  engine::LogInfo("headless run ended after ", frame, " frames; the longest took ", longest,
                  " ms, not counting waits for the wall clock");
  return 0;
}

}  // namespace app
