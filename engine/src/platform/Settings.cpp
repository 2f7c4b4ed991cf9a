/*
 * Integer settings kept in memory and mirrored to a JSON file in the data folder. Every access
 * goes through Values(), which loads the file on first use and again when its path changes. Each
 * SetInt, and each delete that removes something, writes the whole map back. With no data folder
 * the values exist only in memory.
 */
#include "engine/platform/Settings.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

// No map at all means not loaded yet, which differs from a loaded but empty one.
struct Store {
  std::optional<std::map<std::string, int>> values;
  std::string loadedFrom;  // the file the values came from; a new data folder means a new file
};

Store& TheStore() {
  static Store store;
  return store;
}

// Never fails: unusable text gives an empty map, and a single bad value is dropped while the rest
// are kept.
std::map<std::string, int> Parse(const std::string& file, const std::string& text) {
  std::map<std::string, int> values;
  if (text.empty()) {
    LogWarning("settings: \"", file, "\" is empty; using defaults, the next save replaces it");
    return values;
  }
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    LogWarning("settings: \"", file, "\" is not a JSON object; using defaults, the next save replaces it");
    return values;
  }
  int skipped = 0;
  for (auto it = document.begin(); it != document.end(); ++it) {
    const nlohmann::json& value = it.value();
    // The type test must come first, since get on a string would throw. 3000000000 is an integer
    // but exceeds the int range, so it is skipped like 1.5.
    const bool fits = value.is_number_integer() &&
                      value.get<long long>() >= std::numeric_limits<int>::min() &&
                      value.get<long long>() <= std::numeric_limits<int>::max();
    if (fits)
      values[it.key()] = int(value.get<long long>());
    else
      ++skipped;
  }
  if (skipped > 0)
    LogWarning("settings: \"", file, "\" has ", skipped,
               " value(s) that are not integers; they read as defaults");
  return values;
}

// The path is compared on each call, so moving the data folder drops the old values and loads
// those of the new place.
std::map<std::string, int>& Values() {
  Store& store = TheStore();
  const std::string file = Settings::FilePath();
  if (!store.values || store.loadedFrom != file) {
    store.loadedFrom = file;
    if (DataFolder::Path().empty()) {
      store.values.emplace();
    } else if (const auto text = DataFolder::Read(file)) {
      store.values = Parse(file, *text);
    } else {
      LogInfo("settings: no \"", file, "\" yet; using defaults");
      store.values.emplace();
    }
  }
  return *store.values;
}

void Save() {
  if (DataFolder::Path().empty()) return;  // no folder: Path() said so; values live in memory only
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : Values()) document[key] = value;
  DataFolder::WriteAtomic(Settings::FilePath(), document.dump(2) + "\n");
}

}  // namespace

std::string Settings::FilePath() { return DataFolder::Path() + "settings.json"; }

int Settings::GetInt(const std::string& key, int fallback) {
  const auto& values = Values();
  const auto it = values.find(key);
  return it == values.end() ? fallback : it->second;
}

// Values() loads the file before the change, so keys already stored there survive the rewrite.
void Settings::SetInt(const std::string& key, int value) {
  Values()[key] = value;
  Save();
}

bool Settings::HasKey(const std::string& key) { return Values().count(key) != 0; }

void Settings::DeleteKey(const std::string& key) {
  // Deleting an absent key leaves the file untouched.
  if (Values().erase(key) != 0) Save();
}

// The next access reads the file again; without a data folder this forgets every value.
void Settings::Reload() {
  TheStore().values.reset();
  TheStore().loadedFrom.clear();
}

}  // namespace engine
