/*
 * Adapts the engine's data folder and the standard filesystem calls to the SDK's file port.
 */
#include "sdk/native/DataFolderFiles.h"

#include <filesystem>

#include "engine/platform/DataFolder.h"

namespace sdk::native {

std::string DataFolderFiles::DataPath() {
  // Trailing slashes go, but a lone root stays: "/data//" becomes "/data" and "/" is kept.
  std::string path = engine::DataFolder::Path();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<std::string> DataFolderFiles::Read(const std::string& path) { return engine::DataFolder::Read(path); }

bool DataFolderFiles::Exists(const std::string& path) {
  std::error_code error;
  // Directories and failed lookups both count as not existing.
  return std::filesystem::is_regular_file(path, error);
}

bool DataFolderFiles::WriteAtomic(const std::string& path, const std::string& text) {
  return engine::DataFolder::WriteAtomic(path, text);
}

std::optional<std::string> DataFolderFiles::ReadResource(const std::string&) { return std::nullopt; }

}  // namespace sdk::native
