// Window mode in a browser: the page's canvas, on the browser's animation frames. RunWindow returns
// as soon as the frames are scheduled; what they use lives on the heap.
#include "WindowRun.h"

#include <emscripten.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Options.h"
#include "engine/render/Window.h"

// clang-format off
// A page that wants each draw's times (the frame benchmark) sets window.thrusterFrames to an array.
EM_JS(void, thrustercup_record_draw, (double frames, int framesRun, double ms, double workMs), {
  if (Array.isArray(window.thrusterFrames)) window.thrusterFrames.push({ frames, framesRun, ms, workMs });
});
// clang-format on

namespace app {

namespace {

struct PageRun {
  engine::Engine& engine;
  long long maxFrames = 0;
  double wallSeconds = 0;
  bool ended = false;
};

}  // namespace

int RunWindow(engine::Engine& engine) {
  engine::WindowOptions options;
  options.maxFrames = engine::Options::GetInt("frames", 0);
  if (options.maxFrames < 0) {
    engine::LogError("frames must be 0 (no limit) or more");
    return 2;
  }
  // "frame-finish=1": each draw is timed to the end of its drawing (the frame benchmark).
  options.finishEachDraw = engine::Options::Has("frame-finish");
  auto* run = new PageRun{engine, options.maxFrames};  // lives as long as the page
  options.onDraw = [run](const engine::WindowDraw& draw) {
    run->wallSeconds += draw.ms / 1000.0;
    thrustercup_record_draw(double(draw.frames), draw.framesRun, draw.ms, draw.workMs);
    const bool last = run->engine.quitRequested() || (run->maxFrames > 0 && draw.frames >= run->maxFrames);
    if (!last || run->ended) return;
    run->ended = true;
    engine::trace::Write("run_end", {{"frames", draw.frames},
                                     {"quit", run->engine.quitRequested()},
                                     {"wall_s", run->wallSeconds},
                                     {"dropped_s", draw.droppedSeconds}});
  };
  return engine::RunWindowed(engine, options);
}

}  // namespace app
