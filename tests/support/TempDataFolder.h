// A fresh data folder per test, removed afterwards; the settings store starts from it unloaded.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "support/TempFolder.h"

namespace engine::testing {

class TempDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFolder::SetPath(folder_);
    Settings::Reload();
  }
  void TearDown() override {
    DataFolder::SetPath("");
    Settings::Reload();
  }
  /// The folder with a trailing '/'.
  const std::string& folder() const { return folder_; }

 private:
  tests::TempFolder temp_{"data"};
  std::string folder_ = temp_.withSlash();
};

}  // namespace engine::testing
