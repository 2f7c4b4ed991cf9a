// Headless runs: the real application on the virtual clock with no window, for playtests and CI.
#pragma once

namespace engine {
class Engine;
}

namespace app {

/// Ticks exactly 1/60 s per frame as fast as the CPU allows, until "--frames N" frames have run or
/// the game asks to quit. Returns the process exit code.
int RunHeadless(engine::Engine& engine);

}  // namespace app
