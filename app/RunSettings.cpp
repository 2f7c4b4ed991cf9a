// The window and frame-time settings every mode that draws or times frames reads.
#include <fstream>

#include "WindowRun.h"
#include "engine/core/Log.h"
#include "engine/platform/Options.h"
#include "engine/render/Window.h"

namespace app {

// Without the option, width and height keep the caller's values, which therefore serve as
// defaults. False means the text did not parse, and the error is already logged.
bool WindowSizeFromOptions(int& width, int& height) {
  if (!engine::Options::Has("window")) return true;
  if (engine::ParseWindowSize(engine::Options::Get("window"), width, height)) return true;
  engine::LogError("--window wants WIDTHxHEIGHT in pixels, 16 to 16384 each, e.g. 540x960");
  return false;
}

bool FrameTimesFromOptions(std::ofstream& out) {
  if (!engine::Options::Has("frame-times")) return true;
  out.open(engine::Options::Get("frame-times"), std::ios::trunc);
  // A failed open shows in the stream's state; an existing file has been emptied by now.
  if (out) return true;
  engine::LogError("cannot write the frame times to ", engine::Options::Get("frame-times"));
  return false;
}

}  // namespace app
