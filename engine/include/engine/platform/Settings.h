// The persistent settings store: integers by key, in "settings.json" of the data folder.
#pragma once

#include <string>

namespace engine {

/// Main thread only. The file is loaded on first use and again whenever the data folder changes.
/// A missing, empty or corrupt file reads as all defaults with one log line; the next save replaces it.
class Settings {
 public:
  /// The stored value, or `fallback` when the key is absent.
  static int GetInt(const std::string& key, int fallback = 0);
  /// Stores the value and saves the file atomically at once, so another process sees it next start.
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  /// Removes the key and saves at once (nothing is written when the key was absent).
  static void DeleteKey(const std::string& key);
  /// Forgets the values in memory; the next read loads the file again (tests, data-folder changes).
  static void Reload();
  /// The settings file: DataFolder::Path() + "settings.json".
  static std::string FilePath();
};

}  // namespace engine
