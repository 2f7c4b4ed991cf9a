// A fresh data folder per test, removed afterwards; the settings store starts from it unloaded.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"

namespace engine::testing {

class TempDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "thrustercup-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern + "/";
    DataFolder::SetPath(folder_);
    Settings::Reload();
  }
  void TearDown() override {
    DataFolder::SetPath("");
    Settings::Reload();
    std::filesystem::remove_all(folder_);
  }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace engine::testing
