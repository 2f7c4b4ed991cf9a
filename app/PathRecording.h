// Bot paths as an author lays them down: a run that records the player's drives, and the command
// that stores recorded drives in a track's template file.
#pragma once

#include <string>

namespace app {

/// "--record-paths": switches recording on in the racer template ("Racers/Racer"): the player's
/// racer lays down points as it drives; with --dev, W stores the drive so far and A freezes the game.
/// Call once everything is registered. Returns false, logged, on a problem.
bool ApplyPathRecording();

/// "--paths-out FILE": when the run ends, writes every drive stored during it, and the player's
/// drive not yet stored with W, as {"paths": [{"path": [[x, y, z], ...], "level": 0}, ...]}.
/// Does nothing without the option.
void WriteRecordedPaths();

/// "--store-paths FILE --track RESOURCE_PATH [--replace-paths]": adds the paths of FILE (as written
/// by --paths-out) to the track template's LevelPaths, or replaces them, and rewrites the template
/// file in the dumper's form. Returns the exit code.
int StorePaths();

}  // namespace app
