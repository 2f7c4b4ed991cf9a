#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Options.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using DataFolderTest = testing::TempDataFolderTest;

TEST_F(DataFolderTest, OptionAndDetectedFoldersAreCreatedOnFirstUse) {
  DataFolder::SetPath("");
  Options::Set("data-dir", folder() + "from-option/nested");
  EXPECT_EQ(DataFolder::Path(), folder() + "from-option/nested/");
  EXPECT_TRUE(fs::is_directory(folder() + "from-option/nested"));
  Options::Clear();

  // Without an option the folder comes from the user's data home.
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", (folder() + "xdg").c_str(), 1);
  DataFolder::SetPath("");
  const std::string detected = DataFolder::Path();
  if (previous) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(detected.rfind(folder() + "xdg/", 0), 0u) << detected;
  EXPECT_NE(detected.find("thrustercup"), std::string::npos) << detected;
  EXPECT_EQ(detected.back(), '/');
  EXPECT_TRUE(fs::is_directory(detected));
}

TEST_F(DataFolderTest, WriteAtomicReplacesTheFileAndLeavesNoTemporaryBehind) {
  const std::string path = DataFolder::Path() + "save.json";
  ASSERT_TRUE(DataFolder::WriteAtomic(path, "first version, longer than the second"));
  ASSERT_TRUE(DataFolder::WriteAtomic(path, std::string("second\0binary", 13)));
  EXPECT_EQ(DataFolder::Read(path), std::string("second\0binary", 13));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(DataFolderTest, WriteIntoAMissingFolderFailsWithALogLine) {
  BeginLogCapture();
  EXPECT_FALSE(DataFolder::WriteAtomic(folder() + "no/such/folder/file", "x"));
  const std::string log = EndLogCapture();
  EXPECT_NE(log.find("error: data folder: cannot write"), std::string::npos) << log;
}

TEST_F(DataFolderTest, ReadOfMissingOrUnreadableFilesIsEmpty) {
  EXPECT_EQ(DataFolder::Read(folder() + "missing"), std::nullopt);
  EXPECT_EQ(DataFolder::Read(folder()), std::nullopt);  // a folder, not a file
  ASSERT_TRUE(DataFolder::WriteAtomic(folder() + "empty", ""));
  EXPECT_EQ(DataFolder::Read(folder() + "empty"), std::string());
}

}  // namespace
}  // namespace engine
