// Where the best run of each track is kept: "ghosts/<track>.json" in the data folder, written
// atomically; a damaged file, or one recorded on another version of the track, is ignored.
#pragma once

#include <optional>
#include <string>

#include "ghost/GhostRun.h"

namespace game {

class GhostFile {
 public:
  /// The data folder + "ghosts/" + the track's name (the resource path's last part, letters, digits,
  /// '-' and '_' only) + ".json"; "" when nothing of the name is left.
  static std::string PathFor(const std::string& track);
  /// A digest of the track's content file (64-bit FNV-1a of its bytes, in hexadecimal); that of no
  /// bytes for a track with no file (one built in code).
  static std::string TrackDigest(const std::string& track);
  /// The stored best run of `track`, when there is one recorded on the track file of `digest`.
  /// A damaged file, or a run of a changed track, is ignored with one log line.
  static std::optional<GhostRun> Load(const std::string& track, const std::string& digest);
  /// Writes the run over the track's file atomically, making the folder when it is missing.
  /// False, with a log line, when it cannot.
  static bool Save(const GhostRun& run);
};

}  // namespace game
