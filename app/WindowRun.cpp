#include "WindowRun.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Options.h"
#include "engine/render/Window.h"

namespace app {

int RunWindow(engine::Engine& engine) {
  engine::WindowOptions options;
  if (!WindowSizeFromOptions(options.width, options.height)) return 2;
  options.maxFrames = engine::Options::GetInt("frames", 0);
  if (options.maxFrames < 0) {
    engine::LogError("--frames must be 0 (no limit) or more");
    return 2;
  }
  // Each draw's wall time, from the previous draw: what a player sees as frame pacing.
  std::ofstream frameTimes;
  if (!FrameTimesFromOptions(frameTimes)) return 2;
  engine::WindowDraw last;
  double wallSeconds = 0;
  options.onDraw = [&](const engine::WindowDraw& draw) {
    last = draw;
    wallSeconds += draw.ms / 1000.0;
    if (frameTimes)
      frameTimes << "{\"frame\":" << draw.frames << ",\"frames\":" << draw.framesRun << ",\"ms\":" << draw.ms
                 << ",\"work_ms\":" << draw.workMs << "}\n";
  };
  const int code = engine::RunWindowed(engine, options);
  // The wall time beside the game frames shows whether the pacing held (60 frames a second).
  engine::trace::Write("run_end", {{"frames", last.frames},
                                   {"quit", engine.quitRequested()},
                                   {"wall_s", wallSeconds},
                                   {"dropped_s", last.droppedSeconds}});
  return code;
}

}  // namespace app
