// What the data folder does with files it did not write: special files, links, oversized files,
// leftovers of interrupted writes; and that what it writes is private whatever the umask.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "support/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using DataFolderSafetyTest = testing::TempDataFolderTest;

// Counts newline characters, so a last line without one is not included.
int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky. If
// stat fails, the expectation reports it and the zeroed struct gives mode 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Writes directly, without DataFolder, so the file gets an ordinary mode and no atomic rename. The
// temporary stream closes at the end of the statement, so the bytes are on file when this returns.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The function puts the entry at the given path before the read. The logged text is only looked
// for as a part of the line, so the full wording may change around it.
struct PlantedEntry {
  const char* name;
  std::function<void(const std::string& path)> plant;
  const char* logged;  // what the single log line says
};
void PrintTo(const PlantedEntry& c, std::ostream* os) { *os << c.name; }

class PlantedEntryTest : public DataFolderSafetyTest, public ::testing::WithParamInterface<PlantedEntry> {};

// Each of these once hung a read, ran it out of memory or leaked another file's contents.
TEST_P(PlantedEntryTest, ReadsAsMissingWithOneLogLine) {
  const std::string path = folder() + "zarvek.json";
  GetParam().plant(path);
  BeginLogCapture();
  // The read has to return at all: a plain open of a FIFO waits for a writer, and /dev/zero has no
  // end.
  EXPECT_EQ(DataFolder::Read(path), std::nullopt);
  const std::string log = EndLogCapture();
  EXPECT_EQ(CountLines(log), 1) << log;
  EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
  // The next atomic write replaces the entry itself, never what a link points at.
  ASSERT_TRUE(DataFolder::WriteAtomic(path, "{}"));
  EXPECT_EQ(DataFolder::Read(path), "{}");
  // symlink_status looks at the entry itself. Following it would let a surviving link to a regular
  // file pass.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PlantedEntryTest,
    ::testing::Values(PlantedEntry{"Fifo",
                                   [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                                   "not a regular file"},
                      PlantedEntry{"LinkToDevZero",
                                   [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
                                   "symbolic link"},
                      PlantedEntry{"LinkToARegularFile",
                                   [](const std::string& p) {
                                     WriteFile(p + ".secret", "secret");
                                     fs::create_symlink(p + ".secret", p);
                                   },
                                   "symbolic link"},
                      PlantedEntry{"Oversized",
                                   [](const std::string& p) {
                                     // The comma expression first creates the empty file, which
                                     // resize_file needs to exist, then yields its path. Growing
                                     // it to one byte past the cap avoids writing all that data.
                                     fs::resize_file((WriteFile(p, ""), p), DataFolder::kMaxReadBytes + 1);
                                   },
                                   "more than the"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(DataFolderSafetyTest, AReadStopsAtItsCapAndTakesAFileOfExactlyTheCap) {
  const std::string path = folder() + "cache";
  WriteFile(path, std::string(100, 'x'));
  EXPECT_EQ(DataFolder::Read(path, 100)->size(), 100u);
  BeginLogCapture();
  // One byte over the cap gives nothing at all, not the first 99 bytes, so a caller cannot mistake
  // a cut-off file for a whole one.
  EXPECT_EQ(DataFolder::Read(path, 99), std::nullopt);
  EXPECT_EQ(CountLines(EndLogCapture()), 1);
}

TEST_F(DataFolderSafetyTest, FilesAre0600AndNewFoldersAre0700WhateverTheUmask) {
  // The masks cover both directions: 0 removes nothing, so too wide a mode would show, and 0777
  // removes every permission, so the modes must be set explicitly after or despite creation.
  for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(0777)}) {
    SCOPED_TRACE(mask);
    // The umask belongs to the whole process. It is put back before the assertions, since a
    // failing ASSERT_TRUE leaves the test at once.
    const mode_t previous = ::umask(mask);
    // The number is written in decimal, so 022 gives "m18" and 0777 gives "m511", a fresh folder
    // for each round.
    const std::string nested = folder() + "m" + std::to_string(mask) + "/a/b";
    DataFolder::SetPath(nested);
    const std::string path = DataFolder::Path() + "settings.json";
    const bool written = DataFolder::WriteAtomic(path, "{}");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ModeOf(nested), 0700u);
    // The outermost new folder is checked as well as the innermost, because every level created on
    // the way has to be private.
    EXPECT_EQ(ModeOf(folder() + "m" + std::to_string(mask)), 0700u);
  }
  // A folder that was there keeps the mode its owner gave it.
  ::chmod(folder().c_str(), 0755);
  DataFolder::SetPath(folder());
  DataFolder::Path();
  EXPECT_EQ(ModeOf(folder()), 0755u);
}

TEST_F(DataFolderSafetyTest, SettingsFileIsPrivate) {
  // With a umask of 0 the system takes nothing away, so 0600 can only come from the code that
  // creates the file.
  const mode_t previous = ::umask(0);
  Settings::SetInt("level", 2);
  ::umask(previous);
  EXPECT_EQ(ModeOf(Settings::FilePath()), 0600u);
}

// Gives the number of a process that has just ended. Without waitpid the child would stay as a
// zombie, whose number still counts as in use. The child leaves through _exit so that it runs none
// of the test program's exit handlers.
long DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return long(child);
}

TEST_F(DataFolderSafetyTest, FirstUseRemovesTemporariesOfDeadWritersOnly) {
  // A temporary's name is a dot, the target's name, ".tmp-", the writer's process number and a
  // counter. The parent process stands in for another live writer. Of the lookalikes, "a.tmp-1-2"
  // lacks the leading dot and ".x.tmp-12-" the counter.
  const std::string dead = ".zarvek.json.tmp-" + std::to_string(DeadPid()) + "-0";
  const std::string live = ".settings.json.tmp-" + std::to_string(::getppid()) + "-3";
  const std::string own = ".settings.json.tmp-" + std::to_string(::getpid()) + "-9";
  const std::string oldLive = ".zarvek.json.tmp-" + std::to_string(::getppid()) + "-4";
  for (const std::string& name : {dead, live, own, oldLive, std::string(".hidden"), std::string("a.tmp-1-2"),
                                  std::string(".x.tmp-12-")})
    WriteFile(folder() + name, std::string(1000, 'x'));
  // A live pid may be a reused one: two hours old is stale whoever has the number now.
  const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(folder() + oldLive, twoHoursAgo);

  // Setting the path again makes the next Path() a first use, which is when the cleaning happens.
  // The log capture therefore has to start before that call.
  DataFolder::SetPath(folder());
  BeginLogCapture();
  DataFolder::Path();
  const std::string log = EndLogCapture();
  EXPECT_FALSE(fs::exists(folder() + dead));
  EXPECT_FALSE(fs::exists(folder() + oldLive));
  for (const std::string& kept :
       {live, own, std::string(".hidden"), std::string("a.tmp-1-2"), std::string(".x.tmp-12-")})
    EXPECT_TRUE(fs::exists(folder() + kept)) << kept;
  EXPECT_EQ(CountLines(log), 1) << log;
  // Each planted file holds 1000 bytes, so the dead writer's file and the two-hour-old one add up
  // to 2000.
  EXPECT_NE(log.find("removed 2 temporary file(s) of interrupted writes (2000 bytes)"), std::string::npos)
      << log;
}

// Restores an environment variable when the test ends.
class SavedVariable {
 public:
  // The value is copied, because a later setenv or unsetenv may invalidate the pointer from
  // getenv. Only the name's pointer is kept, so the name must outlive this object.
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  // A variable that was unset is removed again, not set to an empty string, which programs can
  // tell apart.
  ~SavedVariable() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST_F(DataFolderSafetyTest, WithoutHomeTheFolderComesFromThePasswordDatabaseNotTheCurrentDirectory) {
  const passwd* user = ::getpwuid(::getuid());
  if (!user || !user->pw_dir || user->pw_dir[0] != '/')
    GTEST_SKIP() << "this user has no home in the password database";
  const std::string expected = std::string(user->pw_dir) + "/.local/share/thrustercup/";
  // Looking up the folder may create it in the user's real home. Remembering whether it was there
  // lets the test remove only an empty folder that it made itself.
  const bool existed = fs::exists(expected);
  SavedVariable home("HOME"), xdg("XDG_DATA_HOME");
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  DataFolder::SetPath("");
  const std::string detected = DataFolder::Path();
  if (!existed && fs::is_empty(expected)) fs::remove(expected);
  EXPECT_EQ(detected, expected);
}

}  // namespace
}  // namespace engine
