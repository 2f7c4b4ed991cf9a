// The persistent settings store: integers by key, in "settings.json" of the data folder.
#pragma once

#include <string>

namespace engine {

class Settings {
 public:
  /// The stored value, or `fallback` when the key is absent.
  static int GetInt(const std::string& key, int fallback = 0);
  /// Stores the value and saves the file atomically at once, so another process sees it next start.
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  /// Forgets the values in memory; the next read loads the file again (tests, data-folder changes).
  static void Reload();
};

}  // namespace engine
