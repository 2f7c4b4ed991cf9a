// The desktop window: an SDL2 window with a GL 3.3 core context that runs the engine until closed.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;

struct WindowOptions {
  std::string title = "thrustercup";
  int width = 540;   ///< window size in screen units (the drawable may be larger on high-DPI screens)
  int height = 960;
  bool vsync = true;
  long long maxFrames = 0;  ///< stop after this many frames (0: run until closed)
  /// Called after each frame with its wall time in milliseconds, from the start of one frame to
  /// the start of the next (events, the engine's tick and the swap).
  std::function<void(long long frame, double ms)> onFrame;
};

/// Parses "WxH" (e.g. "540x960") into width and height; false and nothing changed if malformed.
bool ParseWindowSize(const std::string& text, int& width, int& height);

/// Opens the window and ticks `engine` with the real time between frames until the window is
/// closed, Escape is pressed (while Application::escapeQuits) or the engine is asked to quit.
/// Focus and background changes go to Application::SetFocused. Mouse and first-finger touch feed
/// Input's pointer in drawable pixels from the top-left; Screen follows the drawable size.
/// Returns the process exit code (non-zero when no window or context could be made).
int RunWindowed(Engine& engine, const WindowOptions& options = {});

/// Seconds from process start to the first frame presented in a window or finished offscreen,
/// shader compilation included (negative before it). Logged once when it happens.
double SecondsToFirstPresent();

}  // namespace engine
