// Headless runs: the real application on the virtual clock with no window, for playtests and CI.
#pragma once

namespace engine {
class Engine;
}

namespace app {

/// Ticks exactly 1/60 s per frame as fast as the CPU allows, until "--frames N" frames have run or
/// the game asks to quit. With "--frame-times FILE" the wall time each frame took goes to FILE as
/// JSON Lines ({"frame":N,"ms":X,"paced_ms":P}, P the part spent waiting for the wall clock while
/// a request was pending), kept out of the trace so that traces stay the same run to run.
/// Returns the process exit code.
int RunHeadless(engine::Engine& engine);

}  // namespace app
