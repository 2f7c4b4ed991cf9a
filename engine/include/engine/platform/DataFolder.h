// The per-user data folder and atomic file writes: everything the game and its SDK keep on disk.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

class DataFolder {
 public:
  /// Largest file Read takes by default: settings, storage, caches and reports are a few kilobytes,
  /// so anything near this is corrupt or planted.
  static constexpr size_t kMaxReadBytes = 4u << 20;

  /// The folder, with a trailing '/': SetPath's folder, else the "data-dir" option (--data-dir), else
  /// SDL_GetPrefPath("thrustercup", "thrustercup"), else $XDG_DATA_HOME/thrustercup, else
  /// ~/.local/share/thrustercup with the home from $HOME or, without it, the password database.
  /// Empty (with an error line naming --data-dir) when there is no home at all, and empty (with one
  /// error line) when the folder cannot be made, a regular file in its place for one: files never
  /// land in whatever the current directory happens to be. Said once; SetPath tries again. Folders it creates
  /// are 0700 whatever the umask. On first use of a folder, temporaries that interrupted writes of dead
  /// processes left are removed.
  static const std::string& Path();
  /// Overrides the folder (tests, --data-dir). An empty path goes back to the detection above.
  static void SetPath(const std::string& path);

  /// Writes the whole file atomically: a temporary file in the same folder, write, flush, fsync,
  /// rename over `path`. A crash leaves the old file or the new one, never a torn one. The file is
  /// 0600 whatever the umask; a symlink at `path` is replaced, never followed.
  /// `path` is a full path, usually Path() + name. False (with a log line) on error.
  static bool WriteAtomic(const std::string& path, const std::string& contents);
  /// The file's contents, or nothing when it is missing or unreadable. Only regular files are read:
  /// a symlink is never followed and a FIFO or device is never opened for reading, so nothing planted
  /// in the folder can block or flood the caller. A file larger than `maxBytes` counts as missing.
  /// Anything other than a missing file is said in one log line.
  static std::optional<std::string> Read(const std::string& path, size_t maxBytes = kMaxReadBytes);

  /// Removes the temporaries of interrupted writes in `folder` (with a trailing '/'): those whose
  /// process is gone, or that are older than an hour. Returns how many were removed (one log line
  /// when any). Path() runs it once per folder.
  static int RemoveStaleTemporaries(const std::string& folder);
};

}  // namespace engine
