/*
 * Checks the screenshot options one after another (file name, frame count, picture size) and
 * renders only when all of them pass; a rejected option is logged and ends the run with exit code
 * 2.
 */
#include "ScreenshotRun.h"

#include "WindowRun.h"
#include "engine/core/Log.h"
#include "engine/platform/Options.h"
#include "engine/render/Offscreen.h"

namespace app {

namespace {
constexpr long long kDefaultScreenshotFrames = 60;  // one second: effects and cameras have settled
}

int RunScreenshot(engine::Engine& engine) {
  const std::string path = engine::Options::Get("screenshot");
  if (path.empty()) {
    engine::LogError("--screenshot wants a file name, e.g. --screenshot shot.png");
    return 2;
  }
  // The range also keeps the value well inside int, which the cast in the render call relies on.
  const long long frames = engine::Options::GetInt("frames", kDefaultScreenshotFrames);
  if (frames < 1 || frames > 1000000) {
    engine::LogError("--frames must be between 1 and 1000000 for a screenshot");
    return 2;
  }
  int width = 540, height = 960;
  if (!WindowSizeFromOptions(width, height)) return 2;
  return engine::RenderFramesToPng(engine, int(frames), path, width, height);
}

}  // namespace app
