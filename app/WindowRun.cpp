/*
 * Reads the window size in one place, so that window mode and screenshot mode accept the same
 * option and reject the same mistakes.
 */
#include "WindowRun.h"

#include "engine/core/Log.h"
#include "engine/platform/Options.h"
#include "engine/render/Window.h"

namespace app {

bool WindowSizeFromOptions(int& width, int& height) {
  if (!engine::Options::Has("window")) return true;
  if (engine::ParseWindowSize(engine::Options::Get("window"), width, height)) return true;
  engine::LogError("--window wants WIDTHxHEIGHT in pixels, 16 to 16384 each, e.g. 540x960");
  return false;
}

int RunWindow(engine::Engine& engine) {
  engine::WindowOptions options;
  // Without the option, the defaults held by WindowOptions stay.
  if (!WindowSizeFromOptions(options.width, options.height)) return 2;
  return engine::RunWindowed(engine, options);
}

}  // namespace app
