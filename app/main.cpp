// thrustercup: plays the game in a window, or runs it headless on the virtual clock.
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Options.h"

int main(int argc, char** argv) {
  const auto unknown = engine::Options::Parse(argc, argv, {"headless", "dev", "help"});
  if (!unknown.empty()) {
    engine::LogError("unknown argument \"", unknown.front(), "\"; try --help");
    return 2;
  }
  engine::Engine engine;
  engine.RunFrames(int(engine::Options::GetInt("frames", 60)));
  return 0;
}
