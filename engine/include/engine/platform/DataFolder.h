// The per-user data folder and atomic file writes: everything the game and its SDK keep on disk.
#pragma once

#include <optional>
#include <string>

namespace engine {

class DataFolder {
 public:
  /// The folder, with a trailing '/': SetPath's folder, else the "data-dir" option (--data-dir), else
  /// SDL_GetPrefPath("thrustercup", "thrustercup"), else $XDG_DATA_HOME/thrustercup or
  /// ~/.local/share/thrustercup. Created on first use (a log line when that fails).
  static const std::string& Path();
  /// Overrides the folder (tests, --data-dir). An empty path goes back to the detection above.
  static void SetPath(const std::string& path);

  /// Writes the whole file atomically: a temporary file in the same folder, write, flush, fsync,
  /// rename over `path`. A crash leaves the old file or the new one, never a torn one.
  /// `path` is a full path, usually Path() + name. False (with a log line) on error.
  static bool WriteAtomic(const std::string& path, const std::string& contents);
  /// The file's contents, or nothing when it is missing or unreadable.
  static std::optional<std::string> Read(const std::string& path);
};

}  // namespace engine
