#include "native/DataFolderFiles.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/platform/DataFolder.h"

namespace sdk::native {

namespace {
bool HaveFolder() { return !engine::DataFolder::Path().empty(); }
}  // namespace

std::string DataFolderFiles::DataPath() {
  std::string path = engine::DataFolder::Path();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<std::string> DataFolderFiles::Read(const std::string& path) {
  if (!HaveFolder()) return std::nullopt;
  return engine::DataFolder::Read(path);
}

// A link is not a file of ours, whatever it points at.
bool DataFolderFiles::Exists(const std::string& path) {
  struct stat info{};
  return HaveFolder() && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DataFolderFiles::WriteAtomic(const std::string& path, const std::string& text) {
  return HaveFolder() && engine::DataFolder::WriteAtomic(path, text);
}

bool DataFolderFiles::SetAside(const std::string& path, const std::string& aside) {
  struct stat info{};
  if (!HaveFolder() || ::lstat(path.c_str(), &info) != 0) return false;
  return std::rename(path.c_str(), aside.c_str()) == 0;
}

std::optional<std::string> DataFolderFiles::ReadResource(const std::string&) { return std::nullopt; }

}  // namespace sdk::native
