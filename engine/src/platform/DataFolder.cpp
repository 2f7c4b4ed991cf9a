#include "engine/platform/DataFolder.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Options.h"

namespace engine {

namespace {

constexpr const char* kFolderName = "thrustercup";
constexpr const char* kTempMarker = ".tmp-";
// A temporary this old is stale even when its pid is alive again: pids are reused.
constexpr long long kStaleTempSeconds = 3600;

struct FolderState {
  std::string overridePath;  // SetPath
  std::string path;          // resolved, with a trailing '/'
  bool created = false;
  bool failed = false;  // said once; the folder stays unusable until SetPath
};

FolderState& State() {
  static FolderState state;
  return state;
}

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// The home folder without trusting that HOME is set: services and cron jobs often run without it.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buffer(size_t(size > 0 ? size : 16384), '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return "";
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
  if (const std::string home = HomeFolder(); !home.empty())
    return WithSlash(home) + ".local/share/" + kFolderName;
  return "";
}

// Like create_directories, but every folder made here is private (0700 whatever the umask); folders
// that already exist are the user's and keep their mode.
bool MakeFolders(const std::string& path, std::string& error) {
  std::string prefix;
  size_t at = 0;
  while (at < path.size()) {
    const size_t next = path.find('/', at + 1);
    prefix = path.substr(0, next == std::string::npos ? path.size() : next);
    at = next == std::string::npos ? path.size() : next;
    if (prefix.empty() || prefix == "/" || prefix.back() == '/') continue;
    struct stat info {};
    if (::stat(prefix.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) {
        error = "\"" + prefix + "\" is not a folder";
        return false;
      }
      continue;
    }
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = std::strerror(errno);
      return false;
    }
    ::chmod(prefix.c_str(), 0700);
  }
  return true;
}

// ".<name>.tmp-<pid>-<counter>": the pid of the writer, or 0 when the name is not a temporary.
long TemporaryOwner(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const size_t marker = name.rfind(kTempMarker);
  if (marker == std::string::npos || marker == 0) return 0;
  const std::string tail = name.substr(marker + std::strlen(kTempMarker));
  const size_t dash = tail.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == tail.size()) return 0;
  const std::string pid = tail.substr(0, dash), counter = tail.substr(dash + 1);
  const auto digits = [](const std::string& text) {
    return text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(pid) || !digits(counter)) return 0;
  return std::stol(pid);
}

bool ProcessAlive(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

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
  if (state.failed) return state.path;
  if (state.path.empty()) {
    state.path = WithSlash(Detect());
    if (state.path.empty()) {
      LogError(
          "data folder: no home folder (HOME is not set and the user has none in the password database); "
          "pass --data-dir DIR");
      state.failed = true;
      return state.path;
    }
  }
  if (!state.created) {
    std::string error;
    if (!MakeFolders(state.path, error)) {
      LogError("data folder: cannot create \"", state.path, "\": ", error);
      // Like having no folder at all: callers keep their files in memory, the game refuses to start.
      state.path.clear();
      state.failed = true;
    } else {
      state.created = true;
      RemoveStaleTemporaries(state.path);
    }
  }
  return state.path;
}

void DataFolder::SetPath(const std::string& path) {
  FolderState& state = State();
  state.overridePath = WithSlash(path);
  state.path.clear();
  state.created = false;
  state.failed = false;
}

bool DataFolder::WriteAtomic(const std::string& path, const std::string& contents) {
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // Same folder as the target, so the rename never crosses file systems; pid and counter keep two
  // writers (two processes, or two files at once) off each other's temporary files.
  static std::atomic<unsigned> counter{0};
  const std::string temp = (folder / ("." + target.filename().string() + ".tmp-" +
                                      std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                               .string();
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    LogError("data folder: cannot write \"", path, "\": ", ErrnoText());
    return false;
  }
  // The umask may only take bits away; a umask of 0777 would leave a file nobody can read back.
  ::fchmod(fd, 0600);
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

std::optional<std::string> DataFolder::Read(const std::string& path, size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP)
      LogWarning("data folder: \"", path, "\" is a symbolic link; not followed, treated as missing");
    else if (errno != ENOENT && errno != ENOTDIR)
      LogWarning("data folder: cannot read \"", path, "\": ", ErrnoText(), "; treated as missing");
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::string> contents;
  if (::fstat(fd, &info) != 0) {
    LogWarning("data folder: cannot read \"", path, "\": ", ErrnoText(), "; treated as missing");
  } else if (!S_ISREG(info.st_mode)) {
    // A folder at a file's place is an ordinary mistake; everything else was put there on purpose.
    if (!S_ISDIR(info.st_mode))
      LogWarning("data folder: \"", path, "\" is not a regular file; treated as missing");
  } else if (size_t(info.st_size) > maxBytes) {
    LogWarning("data folder: \"", path, "\" has ", info.st_size, " bytes, more than the ", maxBytes,
               " it may have; treated as missing");
  } else {
    contents.emplace();
    contents->reserve(size_t(info.st_size));
    char buffer[8192];
    while (true) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        LogWarning("data folder: cannot read \"", path, "\": ", ErrnoText(), "; treated as missing");
        contents.reset();
        break;
      }
      if (got == 0) break;
      // The file may grow after fstat; the cap holds for what is actually read.
      if (contents->size() + size_t(got) > maxBytes) {
        LogWarning("data folder: \"", path, "\" grew past the ", maxBytes,
                   " bytes it may have; treated as missing");
        contents.reset();
        break;
      }
      contents->append(buffer, size_t(got));
    }
  }
  ::close(fd);
  return contents;
}

int DataFolder::RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  const long self = long(::getpid());
  const auto now = std::chrono::system_clock::now();
  int removed = 0;
  long long bytes = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const long owner = TemporaryOwner(name);
    if (owner == 0 || owner == self) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
      continue;
    const long long age = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() -
                          (long long)info.st_mtime;
    if (ProcessAlive(owner) && age < kStaleTempSeconds) continue;
    if (::unlinkat(::dirfd(dir), name.c_str(), 0) == 0) {
      ++removed;
      bytes += (long long)info.st_size;
    }
  }
  ::closedir(dir);
  if (removed > 0)
    LogInfo("data folder: removed ", removed, " temporary file(s) of interrupted writes (", bytes,
            " bytes) from \"", folder, "\"");
  return removed;
}

}  // namespace engine
