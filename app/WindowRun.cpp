#include "WindowRun.h"

#include <fstream>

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

bool FrameTimesFromOptions(std::ofstream& out) {
  if (!engine::Options::Has("frame-times")) return true;
  out.open(engine::Options::Get("frame-times"), std::ios::trunc);
  if (out) return true;
  engine::LogError("cannot write the frame times to ", engine::Options::Get("frame-times"));
  return false;
}

int RunWindow(engine::Engine& engine) {
  engine::WindowOptions options;
  if (!WindowSizeFromOptions(options.width, options.height)) return 2;
  options.maxFrames = engine::Options::GetInt("frames", 0);
  if (options.maxFrames < 0) {
    engine::LogError("--frames must be 0 (no limit) or more");
    return 2;
  }
  // Each frame's wall time, from its start to the next one's: what a player sees as frame pacing.
  std::ofstream frameTimes;
  if (!FrameTimesFromOptions(frameTimes)) return 2;
  if (frameTimes.is_open()) {
    options.onFrame = [&frameTimes](long long frame, double ms) {
      frameTimes << "{\"frame\":" << frame << ",\"ms\":" << ms << "}\n";
    };
  }
  return engine::RunWindowed(engine, options);
}

}  // namespace app
