// A fresh folder of one test (or one benchmark) under the system's temporary folder, removed with
// everything in it when the owner goes. mkdtemp makes the name, so parallel suites and repeated runs
// never share or inherit a folder.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tests {

class TempFolder {
 public:
  /// `prefix` goes into the name ("thrustercup-PREFIX-XXXXXX"), so a leftover says whose it was.
  /// Throws std::runtime_error when no folder can be made (the test then fails with the reason).
  explicit TempFolder(std::string_view prefix = "test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("thrustercup-" + std::string(prefix) + "-XXXXXX"))
            .string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// A path inside the folder.
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
  /// The folder with a trailing '/', the form the data folder and the SDK's file ports take.
  std::string withSlash() const { return path_.string() + "/"; }
  /// `name` inside the folder, made with its parents; returns its path.
  std::filesystem::path MakeFolder(const std::filesystem::path& name) const {
    std::filesystem::create_directories(path_ / name);
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tests
