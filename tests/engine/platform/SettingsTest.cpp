/*
 * Stores integer settings through the static Settings calls and checks both what they read back
 * and what stands in the JSON file. The fixture gives each test a fresh folder and an unloaded
 * store. SetInt saves at once, and Reload makes the next read come from the file, so a pair of the
 * two proves that a value reached the disk. Other tests plant a broken file, make a save fail, or
 * start a second process on the same folder.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FailingWrites.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "support/TempDataFolder.h"

// Declared outside the namespace, as inside it this would name a different variable that nothing
// defines.
extern char** environ;

namespace engine {
namespace {

using SettingsTest = testing::TempDataFolderTest;

// When set, it tells the process that it is the child of the restart test; its value is the
// parent's data folder.
constexpr const char* kChildFolderVariable = "THRUSTERCUP_SETTINGS_CHILD_FOLDER";

// Goes round the store and looks at the disk. A missing file gives null and unreadable JSON a
// discarded value instead of an exception, and neither equals an object a test expects.
nlohmann::json FileContents() {
  const auto text = DataFolder::Read(Settings::FilePath());
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST_F(SettingsTest, ValuesRoundTripThroughTheFile) {
  EXPECT_EQ(Settings::GetInt("haptic_enabled", 1), 1);
  Settings::SetInt("level", 7);
  Settings::SetInt("haptic_enabled", 0);
  // The smallest int, written as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied.
  Settings::SetInt("negative", -2147483647 - 1);
  EXPECT_EQ(FileContents(),
            (nlohmann::json{{"haptic_enabled", 0}, {"level", 7}, {"negative", -2147483647 - 1}}));

  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("level"), 7);
  EXPECT_EQ(Settings::GetInt("haptic_enabled", 1), 0);
  EXPECT_EQ(Settings::GetInt("negative"), -2147483647 - 1);
  EXPECT_TRUE(Settings::HasKey("level"));

  Settings::DeleteKey("level");
  Settings::Reload();
  EXPECT_FALSE(Settings::HasKey("level"));
  EXPECT_EQ(Settings::GetInt("level", 5), 5);
}

TEST_F(SettingsTest, ChangingTheDataFolderReadsThatFolder) {
  Settings::SetInt("level", 3);
  const std::string first = folder();
  DataFolder::SetPath(first + "other");
  // No Reload comes between the change of folder and this read, so the store has to notice the new
  // path by itself.
  EXPECT_FALSE(Settings::HasKey("level"));
  DataFolder::SetPath(first);
  EXPECT_EQ(Settings::GetInt("level"), 3);
}

TEST_F(SettingsTest, SavingReplacesTheFileInOneStep) {
  Settings::SetInt("level", 3);
  const std::string before = *DataFolder::Read(Settings::FilePath());
  std::ifstream reader(Settings::FilePath(), std::ios::binary);  // opened before the next save
  Settings::SetInt("level", 4);
  // The open stream still reads the old text because the save put a new file under the name.
  // Writing into the same file would have shown the new text here.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), before);
  EXPECT_EQ(FileContents(), (nlohmann::json{{"level", 4}}));
  EXPECT_EQ(testing::Entries(folder()), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsTest, ASaveThatFailsLeavesTheFileAsItWas) {
  Settings::SetInt("level", 3);
  Settings::SetInt("haptic_enabled", 1);
  const std::string before = *DataFolder::Read(Settings::FilePath());
  BeginLogCapture();
  {
    // The limit is 16 bytes and the key haptic_enabled in its quotes alone takes 16, so the save
    // breaks off part-way. The block ends the limit before the later save, which must succeed.
    const testing::ProcessLimit diskFull(RLIMIT_FSIZE);
    Settings::SetInt("level", 4);
  }
  const std::string log = EndLogCapture();
  EXPECT_NE(log.find("error: data folder: cannot write"), std::string::npos) << log;
  EXPECT_EQ(DataFolder::Read(Settings::FilePath()), before);
  EXPECT_EQ(testing::Entries(folder()), std::vector<std::string>{"settings.json"});
  EXPECT_EQ(Settings::GetInt("level"), 4) << "the value stays in memory for the next save";
  // A save writes the whole store, so changing another key also brings the unsaved level 4 to the
  // disk.
  Settings::SetInt("haptic_enabled", 0);
  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("level"), 4);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct BadFile {
  const char* name;
  const char* contents;
};
// Test lists show the case by its name.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class SettingsBadFileTest : public SettingsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SettingsBadFileTest, ReadsAsDefaultsWithOneLineAndTheNextSaveReplacesIt) {
  std::ofstream(Settings::FilePath(), std::ios::binary) << GetParam().contents;
  BeginLogCapture();
  EXPECT_EQ(Settings::GetInt("level", 0), 0);
  EXPECT_EQ(Settings::GetInt("haptic_enabled", 1), 1);
  EXPECT_FALSE(Settings::HasKey("level"));
  const std::string log = EndLogCapture();
  // Three reads give one line, so the bad file is reported when it is loaded and not at each read.
  EXPECT_EQ(CountLines(log), 1) << log;
  EXPECT_EQ(log.rfind("warning: settings:", 0), 0u) << log;

  Settings::SetInt("level", 2);
  EXPECT_EQ(FileContents(), (nlohmann::json{{"level", 2}}));
}

// TooBig is a valid JSON integer, but 9999999999 is beyond the largest int, 2147483647.
INSTANTIATE_TEST_SUITE_P(Files, SettingsBadFileTest,
                         ::testing::Values(BadFile{"Empty", ""}, BadFile{"Truncated", "{\"level\": 4"},
                                           BadFile{"Garbage", "\x01\xff not json"},
                                           BadFile{"Array", "[1, 2]"},
                                           BadFile{"NotAnInteger", "{\"level\": \"four\"}"},
                                           BadFile{"TooBig", "{\"level\": 9999999999}"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SettingsTest, MissingFileReadsAsDefaultsWithOneLine) {
  BeginLogCapture();
  EXPECT_EQ(Settings::GetInt("level", 0), 0);
  EXPECT_EQ(Settings::GetInt("other", 9), 9);
  const std::string log = EndLogCapture();
  EXPECT_EQ(CountLines(log), 1) << log;
}

// The test starts this binary again on itself; the second process reads and writes the first one's
// folder.
TEST_F(SettingsTest, SurvivesAProcessRestart) {
  // Only the child takes this branch. Its own fixture has already made another folder, so it
  // switches to the parent's; its TearDown then removes just the one it made.
  if (const char* parentFolder = std::getenv(kChildFolderVariable)) {
    DataFolder::SetPath(parentFolder);
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("level"), 3);
    Settings::SetInt("level", Settings::GetInt("level") + 1);
    // Without this return the child would go on to start a child of its own, and so on without
    // end.
    return;
  }
  Settings::SetInt("level", 3);

  ::setenv(kChildFolderVariable, folder().c_str(), 1);
  // The filter must match this test's name, so that the child runs this test alone. The strings
  // are not const because argv needs pointers to writable characters.
  std::string exe = "/proc/self/exe", filter = "--gtest_filter=SettingsTest.SurvivesAProcessRestart";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv, environ);
  ::unsetenv(kChildFolderVariable);
  ASSERT_EQ(spawned, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child exits with 0 only if its own expectations held.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  // This process still has 3 in memory; the child's 4 is seen only after loading the file again.
  Settings::Reload();
  EXPECT_EQ(Settings::GetInt("level"), 4);
}

}  // namespace
}  // namespace engine
