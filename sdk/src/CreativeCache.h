// The promotion creatives kept in the data folder ("plimvo_<digest>.mp4"): which of them can be
// trusted, and the bound on how many and how much of them stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sdk/SdkPorts.h"

namespace sdk {

class CreativeCache {
 public:
  /// The name every creative file starts with.
  static constexpr const char* kPrefix = "plimvo_";

  /// `maxFileBytes`: the largest creative kept; `maxTotalBytes`: all of them together.
  CreativeCache(FileStore& files, uint64_t maxFileBytes, uint64_t maxTotalBytes)
      : files_(files), maxFileBytes_(maxFileBytes), maxTotalBytes_(maxTotalBytes) {}

  /// True when the file at `path` can be handed to the video player: a regular file, not empty, no
  /// larger than the cap, starting as an MP4 file does. A file that fails is removed and `why`
  /// says why; a missing file is false with `why` empty.
  bool Check(const std::string& path, std::string& why);
  /// Removes every creative whose path is not in `keep` (what the rotation can no longer show);
  /// returns how many went.
  size_t KeepOnly(const std::set<std::string>& keep);
  /// Removes the oldest creatives until all of them fit the total cap; returns the paths removed.
  std::vector<std::string> FitTotal();
  bool Remove(const std::string& path) { return files_.Remove(path); }

 private:
  FileStore& files_;
  uint64_t maxFileBytes_;
  uint64_t maxTotalBytes_;
};

}  // namespace sdk
