// The per-user data folder and atomic file writes: everything the game and its SDK keep on disk.
#pragma once

#include <optional>
#include <string>

namespace engine {

class DataFolder {
 public:
  /// The folder, with a trailing '/': "--data-dir" when given, else SDL_GetPrefPath, else the XDG data
  /// home. Created on first use.
  static const std::string& Path();
  /// Overrides the folder (tests, --data-dir).
  static void SetPath(const std::string& path);

  /// Writes the whole file atomically: temporary file, flush, rename. False (with a log line) on error.
  static bool WriteAtomic(const std::string& path, const std::string& contents);
  /// The file's contents, or nothing when it is missing or unreadable.
  static std::optional<std::string> Read(const std::string& path);
};

}  // namespace engine
