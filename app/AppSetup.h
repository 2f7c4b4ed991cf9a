// What every mode of thrustercup does before its first frame: options into the engine, scenes registered.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

/// The usage text of --help.
const char* Usage();

/// Applies the command-line settings that every mode shares: data folder, seed, platform, dev keys,
/// trace file and its state hashes, input script, recording platform services when headless. Call it once the
/// engine exists (the input script plays on the current engine). Returns false when a setting is unusable
/// (already logged).
bool ApplyCommonOptions();

/// Registers every scene and template; returns the name of the scene to start with.
std::string RegisterContent(engine::Engine& engine);

}  // namespace app
