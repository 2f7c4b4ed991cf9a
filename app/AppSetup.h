// What every mode of thrustercup does before its first frame: options into the engine, scenes registered.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace app {

/// The text of --help (app/Usage.txt) with `program` as the command in its usage line.
std::string Usage(std::string_view program);

/// Applies the command-line settings that every mode shares: data folder, seed, platform, dev keys,
/// trace file and its state hashes, input script, recording platform services when headless. Call it once the
/// engine exists (the input script plays on the current engine). Returns false when a setting is unusable
/// (already logged).
bool ApplyCommonOptions();

/// Registers every scene and template; returns the name of the scene to start with.
std::string RegisterContent(engine::Engine& engine);

}  // namespace app
