#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/Options.h"

namespace engine {

namespace {

constexpr const char* kFolderName = "thrustercup";

struct FolderState {
  std::string overridePath;  // SetPath
  std::string path;          // resolved, with a trailing '/'
  bool created = false;
};

FolderState& State() {
  static FolderState state;
  return state;
}

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string Detect() {
  if (!State().overridePath.empty()) return State().overridePath;
  if (const std::string option = Options::Get("data-dir"); !option.empty()) return option;
  if (char* pref = SDL_GetPrefPath(kFolderName, kFolderName)) {
    std::string path = pref;
    SDL_free(pref);
    return path;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return WithSlash(xdg) + kFolderName;
  if (const char* home = std::getenv("HOME"); home && *home) return WithSlash(home) + ".local/share/" + kFolderName;
  return std::string("./") + kFolderName;
}

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, const std::string& contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= size_t(written);
  }
  return true;
}

}  // namespace

const std::string& DataFolder::Path() {
  FolderState& state = State();
  if (state.path.empty()) state.path = WithSlash(Detect());
  if (!state.created) {
    std::error_code error;
    std::filesystem::create_directories(state.path, error);
    if (error) LogError("data folder: cannot create \"", state.path, "\": ", error.message());
    else state.created = true;
  }
  return state.path;
}

void DataFolder::SetPath(const std::string& path) {
  FolderState& state = State();
  state.overridePath = WithSlash(path);
  state.path.clear();
  state.created = false;
}

bool DataFolder::WriteAtomic(const std::string& path, const std::string& contents) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // Same folder as the target, so the rename never crosses file systems; pid and counter keep two
  // writers (two processes, or two files at once) off each other's temporary files.
  static std::atomic<unsigned> counter{0};
  const std::string temp = (folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                      "-" + std::to_string(counter++)))
                               .string();
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("data folder: cannot write \"", path, "\": ", ErrnoText());
    return false;
  }
  // Writing straight to the descriptor leaves no user-space buffer to flush; fsync then pushes the
  // data to the disk before the rename makes it visible.
  const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
  const std::string writeError = written ? "" : ErrnoText();
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string reason = !writeError.empty() ? writeError : ErrnoText();
    ::unlink(temp.c_str());
    LogError("data folder: cannot write \"", path, "\": ", reason);
    return false;
  }
  // The rename itself lives in the folder's entry list; sync it too so a power loss keeps it.
  if (const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::optional<std::string> DataFolder::Read(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string contents;
  char buffer[8192];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return contents;
}

}  // namespace engine
