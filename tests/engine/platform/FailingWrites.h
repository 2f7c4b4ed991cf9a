// Ways to make file writes fail on purpose, as a full disk or a process out of files would, and
// helpers that look at what a failed write left in a folder.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

/// While alive, lowers one limit of this process so that the next file write fails: RLIMIT_FSIZE
/// lets a file grow to 16 bytes (a longer write fails part-way, as on a full disk), RLIMIT_NOFILE
/// leaves no descriptor for a new file. Limits bind root too, unlike file modes.
class ProcessLimit {
 public:
  explicit ProcessLimit(int resource) : resource_(resource) {
    ::getrlimit(resource_, &saved_);
    rlimit lowered = saved_;
    if (resource_ == RLIMIT_FSIZE) {
      // Past the limit the kernel sends SIGXFSZ, which would end the process; the write then
      // fails with EFBIG instead.
      previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
      lowered.rlim_cur = 16;
    } else {
      // The undefined-behaviour sanitizer opens a pipe the first time it checks a class through
      // its vtable, as a log line's stream is; have it check one now, while it still can.
      (void)Concat("warm-up");
      const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // the lowest free descriptor
      ::close(next);
      lowered.rlim_cur = rlim_t(next);
    }
    ::setrlimit(resource_, &lowered);
  }
  ~ProcessLimit() {
    ::setrlimit(resource_, &saved_);
    if (resource_ == RLIMIT_FSIZE) ::signal(SIGXFSZ, previousHandler_);
  }
  ProcessLimit(const ProcessLimit&) = delete;
  ProcessLimit& operator=(const ProcessLimit&) = delete;

 private:
  int resource_;
  rlimit saved_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

/// The names in a folder, sorted.
inline std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

inline ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace engine::testing
