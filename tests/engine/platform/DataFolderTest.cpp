/*
 * Checks how the data folder is chosen and created, and how files in it are replaced and read. The
 * folder is resolved when Path() is first called and the outcome is kept until SetPath() is
 * called, so the tests call SetPath() to start over. Writes go to a temporary that is renamed over
 * the target, which the tests confirm through inode numbers, an already open reader and the
 * folder's listing. Failures are brought about with process limits or a missing folder, and must
 * leave the old contents alone and a line in the log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FailingWrites.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Options.h"
#include "support/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using DataFolderTest = testing::TempDataFolderTest;
using testing::Entries;
using testing::InodeOf;
using testing::ProcessLimit;

TEST_F(DataFolderTest, OptionAndDetectedFoldersAreCreatedOnFirstUse) {
  // An empty path drops the one set for the test, so that the option is consulted.
  DataFolder::SetPath("");
  Options::Set("data-dir", folder() + "from-option/nested");
  EXPECT_EQ(DataFolder::Path(), folder() + "from-option/nested/");
  EXPECT_TRUE(fs::is_directory(folder() + "from-option/nested"));
  // Options are shared by the whole process, and one left set would win over the detected folder
  // below.
  Options::Clear();

  // Without an option the folder comes from the user's data home.
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", (folder() + "xdg").c_str(), 1);
  DataFolder::SetPath("");
  const std::string detected = DataFolder::Path();
  if (previous)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(detected.rfind(folder() + "xdg/", 0), 0u) << detected;
  EXPECT_NE(detected.find("thrustercup"), std::string::npos) << detected;
  EXPECT_EQ(detected.back(), '/');
  EXPECT_TRUE(fs::is_directory(detected));
}

// A regular file where the folder should be: one line, then no folder at all (never the current
// one), however often it is asked for, until another path is set.
TEST_F(DataFolderTest, AFileInTheFoldersPlaceIsSaidOnceAndGivesNoFolder) {
  std::ofstream(folder() + "plain") << "not a folder";
  DataFolder::SetPath(folder() + "plain");
  BeginLogCapture();
  // The failure is remembered like a success would be: five calls give five empty paths but one
  // log line.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DataFolder::Path(), "");
  const std::string log = EndLogCapture();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("\"" + folder() + "plain\" is not a folder"), std::string::npos) << log;
  // A new path clears the remembered failure, and the folder works again.
  DataFolder::SetPath(folder());
  EXPECT_EQ(DataFolder::Path(), folder());
}

TEST_F(DataFolderTest, WriteAtomicReplacesTheFileAndLeavesNoTemporaryBehind) {
  const std::string path = DataFolder::Path() + "save.json";
  // Being longer than the second text, it would leave a tail behind if the file were overwritten
  // in place.
  const std::string first = "first version, longer than the second";
  ASSERT_TRUE(DataFolder::WriteAtomic(path, first));
  const ino_t firstInode = InodeOf(path);
  // A reader that opened the file before the write keeps reading the old bytes: the new file is a
  // new inode renamed over the name, never the old one rewritten.
  std::ifstream reader(path, std::ios::binary);
  // The length is given because the text holds a null byte, where a plain C string would end: 6 +
  // 1 + 6 = 13 bytes.
  ASSERT_TRUE(DataFolder::WriteAtomic(path, std::string("second\0binary", 13)));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), first);
  // The open reader keeps the old inode in use, so its number cannot be handed to the new file and
  // the comparison is reliable.
  EXPECT_NE(InodeOf(path), firstInode);
  EXPECT_EQ(DataFolder::Read(path), std::string("second\0binary", 13));
  EXPECT_EQ(Entries(folder()), std::vector<std::string>{"save.json"});
}

struct FailedWrite {
  const char* name;
  int resource;  // a limit that makes the write fail part-way, even for root
};
void PrintTo(const FailedWrite& c, std::ostream* os) { *os << c.name; }

class DataFolderFailedWriteTest : public DataFolderTest, public ::testing::WithParamInterface<FailedWrite> {};

TEST_P(DataFolderFailedWriteTest, LeavesTheOldFileByteForByte) {
  const std::string path = DataFolder::Path() + "save.json";
  // A newline, a two-byte character and a null byte make any text conversion or early cut visible.
  // The explicit length carries the string past the null.
  const std::string old = std::string("{\"level\": 7,\n\"name\": \"\xc3\xa9\"}\0tail", 30);
  ASSERT_TRUE(DataFolder::WriteAtomic(path, old));
  const std::string bigger(64 * 1024, 'x');
  BeginLogCapture();
  bool written = true;
  {
    // The limit covers the write alone. The inner block ends it before the checks below, which
    // have to open files themselves.
    const ProcessLimit limit(GetParam().resource);
    written = DataFolder::WriteAtomic(path, bigger);
  }
  const std::string log = EndLogCapture();
  EXPECT_FALSE(written);
  EXPECT_NE(log.find("error: data folder: cannot write"), std::string::npos) << log;
  EXPECT_EQ(DataFolder::Read(path), old);
  EXPECT_EQ(Entries(folder()), std::vector<std::string>{"save.json"}) << "the temporary is removed";
}

// The two limits stop the write at different points: without a free descriptor the temporary
// cannot be opened, while the size limit lets it be created and then stops it growing.
INSTANTIATE_TEST_SUITE_P(Limits, DataFolderFailedWriteTest,
                         ::testing::Values(FailedWrite{"NoFileForTheTemporary", RLIMIT_NOFILE},
                                           FailedWrite{"DiskFullAfterPartOfTheTemporary", RLIMIT_FSIZE}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DataFolderTest, WriteIntoAMissingFolderFailsWithALogLine) {
  BeginLogCapture();
  // WriteAtomic does not create parent folders. Only Path() does that, and only for the data
  // folder.
  EXPECT_FALSE(DataFolder::WriteAtomic(folder() + "no/such/folder/file", "x"));
  const std::string log = EndLogCapture();
  EXPECT_NE(log.find("error: data folder: cannot write"), std::string::npos) << log;
}

TEST_F(DataFolderTest, ReadOfMissingOrUnreadableFilesIsEmpty) {
  EXPECT_EQ(DataFolder::Read(folder() + "missing"), std::nullopt);
  EXPECT_EQ(DataFolder::Read(folder()), std::nullopt);  // a folder, not a file
  ASSERT_TRUE(DataFolder::WriteAtomic(folder() + "empty", ""));
  // An empty file is a successful read of no bytes, which callers can tell from a missing one by
  // the optional having a value.
  EXPECT_EQ(DataFolder::Read(folder() + "empty"), std::string());
}

}  // namespace
}  // namespace engine
