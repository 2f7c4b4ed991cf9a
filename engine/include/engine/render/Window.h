// The desktop window: an SDL2 window with a GL 3.3 core context that runs the engine until closed.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;

/// What one draw of the window did, for frame-time logs.
struct WindowDraw {
  long long frames = 0;       ///< game frames run so far, this draw's included
  int framesRun = 0;          ///< game frames this draw ran (more than 1 when catching up)
  double ms = 0;              ///< wall milliseconds since the previous draw
  double workMs = 0;          ///< of those, the milliseconds spent running and drawing (not waiting)
  double droppedSeconds = 0;  ///< wall time dropped so far by the pacer (stalls beyond its catch-up)
};

struct WindowOptions {
  std::string title = "thrustercup";
  int width = 540;  ///< window size in screen units (the drawable may be larger on high-DPI screens)
  int height = 960;
  bool vsync = true;
  long long maxFrames = 0;  ///< stop after this many game frames (0: run until closed)
  /// Waits for the GPU to finish each draw before it is timed (WindowDraw::workMs then includes the
  /// drawing, as the offscreen benchmarks count it); off for play.
  bool finishEachDraw = false;
  /// Called after each draw (not for the frames it only caught up); never inside a frame.
  std::function<void(const WindowDraw&)> onDraw;
};

/// Parses "WxH" (e.g. "540x960") into width and height; false and nothing changed if malformed.
bool ParseWindowSize(const std::string& text, int& width, int& height);

/// Opens the window and runs `engine` at 60 game frames per wall second (FramePacer: a faster
/// display draws nothing new, a slower one catches up a few frames and drops the rest of the
/// time) until the window is closed, Escape is pressed (while Application::escapeQuits) or the
/// engine is asked to quit.
/// Focus and background changes go to Application::SetFocused. Mouse and first-finger touch feed
/// Input's pointer in drawable pixels from the top-left; Screen follows the drawable size.
/// Returns the process exit code (non-zero when no window or context could be made).
/// In the web build the window is the page's canvas and the browser calls the frames: it returns 0
/// as soon as they are scheduled, so `engine` and whatever `options` refer to must live on (the
/// heap) after it returns.
int RunWindowed(Engine& engine, const WindowOptions& options = {});

/// Seconds from process start to the first frame presented in a window or finished offscreen,
/// shader compilation included (negative before it). Logged once when it happens.
double SecondsToFirstPresent();

}  // namespace engine
