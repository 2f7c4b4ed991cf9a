// Window mode: the game in a resizable SDL window at 60 game frames a second, until it is closed or the
// game quits (Escape from its bare main menu).
#pragma once

#include <iosfwd>

namespace engine {
class Engine;
}

namespace app {

/// Opens the window ("--window WxH", portrait 540x960 by default) and plays on the real clock.
/// Returns the process exit code.
int RunWindow(engine::Engine& engine);

/// Reads "--window WxH" into width and height (left alone without the option); false, logged,
/// when the option is malformed.
bool WindowSizeFromOptions(int& width, int& height);

/// Opens the "--frame-times FILE" log into out (left closed without the option); false, logged,
/// when the file cannot be written.
bool FrameTimesFromOptions(std::ofstream& out);

}  // namespace app
