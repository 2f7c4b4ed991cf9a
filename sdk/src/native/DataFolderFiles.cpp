/*
 * Reads, writes and lists files for the SDK in the engine's data folder. Each operation that
 * touches the disk first checks HaveFolder() and otherwise reports failure or an empty result.
 * Reading and atomic writing are passed to engine::DataFolder; the rest uses POSIX calls that look
 * at the entry itself, so a link is not taken for the file it points at.
 */
#include "native/DataFolderFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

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
  struct stat info {};
  return HaveFolder() && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DataFolderFiles::WriteAtomic(const std::string& path, const std::string& text) {
  return HaveFolder() && engine::DataFolder::WriteAtomic(path, text);
}

// Moves whatever carries the name, even a link, which is moved itself. An existing entry at aside
// is replaced if rename() allows it.
bool DataFolderFiles::SetAside(const std::string& path, const std::string& aside) {
  struct stat info {};
  if (!HaveFolder() || ::lstat(path.c_str(), &info) != 0) return false;
  return std::rename(path.c_str(), aside.c_str()) == 0;
}

std::optional<std::string> DataFolderFiles::ReadResource(const std::string&) { return std::nullopt; }

std::vector<FileStore::Entry> DataFolderFiles::List(const std::string& prefix) {
  namespace fs = std::filesystem;
  std::vector<Entry> entries;
  if (!HaveFolder()) return entries;
  std::error_code error;
  // If the folder cannot be opened, the error code keeps this from throwing and the loop has no
  // entries.
  for (const auto& item : fs::directory_iterator(DataPath(), error)) {
    const std::string name = item.path().filename().string();
    struct stat info {};
    // rfind() from position 0 tests only the start of the name; an empty prefix matches every
    // name.
    if (name.rfind(prefix, 0) != 0 || ::lstat(item.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      continue;
    entries.push_back({item.path().string(), uint64_t(info.st_size), (long long)info.st_mtime});
  }
  // Oldest first. Times are in whole seconds, so the path decides between files of the same second
  // and keeps the order stable.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.modified != b.modified ? a.modified < b.modified : a.path < b.path;
  });
  return entries;
}

bool DataFolderFiles::Remove(const std::string& path) {
  struct stat info {};
  if (!HaveFolder() || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

// Never through a link, never blocking on a FIFO.
std::optional<FileStore::Head> DataFolderFiles::ReadHead(const std::string& path, size_t bytes) {
  if (!HaveFolder()) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<Head> head;
  // Checks the open descriptor, not the path, so the file examined is the one that is read even if
  // the name is replaced meanwhile.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    head.emplace();
    head->size = uint64_t(info.st_size);
    // Asking for 4096 bytes of a 100-byte file reserves only 100.
    head->bytes.resize(std::min<size_t>(bytes, head->size));
    const ssize_t got = ::pread(fd, head->bytes.data(), head->bytes.size(), 0);
    // Cut to what was really read. After a failed read the head still carries the size, with no
    // bytes.
    head->bytes.resize(got > 0 ? size_t(got) : 0);
  }
  ::close(fd);
  return head;
}

}  // namespace sdk::native
