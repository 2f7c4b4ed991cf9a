// Crash reports as the next start finds them: only complete regular files, oldest first, cut to
// size; nothing planted is read or sent; a report that cannot be removed goes out once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "SdkFixture.h"
#include "Storage.h"
#include "engine/core/Log.h"
#include "native/CrashReportFolder.h"
#include "sdk/native/CrashHandler.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using sdk::native::CrashReportFolder;

// Counts occurrences, not lines: the search resumes one character past each hit, so "aa" is found
// twice in "aaa". With "\n" as the needle it gives the number of finished lines.
int CountLines(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line can already read the file. Binary mode keeps the sizes exact, which the cap tests need. A
// failed open goes unreported here and shows only in the later checks.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Keeps the order of the reports, so comparing the result with a list checks the sorting as well
// as the choice.
std::vector<std::string> Ids(const std::vector<sdk::CrashReports::Report>& reports) {
  std::vector<std::string> ids;
  for (const auto& report : reports) ids.push_back(report.id);
  return ids;
}

class CrashReportFolderTest : public ::testing::Test {
 protected:
  // Declared before folder_, whose initializer reads it; members are built in declaration order.
  tests::TempFolder temp_{"reports"};
  std::string folder_ = temp_.withSlash();
};

TEST_F(CrashReportFolderTest, CompleteReportsComeOldestFirstCutToSizeAndHalfWrittenOnesNever) {
  // Written out of order (200, 100, 300), so the expected 100, 200, 300 can come neither from the
  // order of creation nor from luck with modification times.
  WriteFile(folder_ + "crash_000000000200_11.txt", "second");
  WriteFile(folder_ + "crash_000000000100_12.txt", std::string(10000, 'x'));
  WriteFile(folder_ + "crash_000000000300_13.txt", "third");
  // One byte over the file cap and numbered 50, so it would head the list if it were let through.
  WriteFile(folder_ + "crash_000000000050_14.txt",
            std::string(CrashReportFolder::kMaxReportFileBytes + 1, 'y'));
  // Half-written: the handler renames only once its report is complete.
  WriteFile(folder_ + "crash_000000000010_" + std::to_string(::getpid()) + ".txt.part", "signal 11");
  WriteFile(folder_ + "crash_000000000020_1.txt.tmp", "other");
  WriteFile(folder_ + "notes.txt", "not a report");
  CrashReportFolder reports(folder_);
  const auto pending = reports.Pending();
  EXPECT_EQ(Ids(pending), (std::vector<std::string>{"crash_000000000100_12.txt", "crash_000000000200_11.txt",
                                                    "crash_000000000300_13.txt"}));
  ASSERT_EQ(pending.size(), 3u);
  // The text is cut, not refused: 10000 bytes must stay above kMaxReportBytes and within
  // kMaxReportFileBytes for this to hold. Changing either constant may need another length here.
  EXPECT_EQ(pending[0].text, std::string(CrashReportFolder::kMaxReportBytes, 'x'));
  EXPECT_EQ(pending[1].text, "second");
  // Our own process may still be writing its part; it stays.
  EXPECT_TRUE(fs::exists(folder_ + "crash_000000000010_" + std::to_string(::getpid()) + ".txt.part"));
}

TEST_F(CrashReportFolderTest, PartsOfDeadProcessesAreRemoved) {
  // Gives a process id that belonged to a real process which is now gone. The waitpid matters:
  // until the child is reaped it is a zombie, and its id still counts as existing.
  const pid_t child = ::fork();
  // _exit rather than exit, so the child does not run the parent's exit handlers or flush its
  // copied output buffers a second time.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The second number in the name is the writer's process id; it is what sets this part apart from
  // the one in the test above, which carries our own id and stays.
  const std::string part = folder_ + "crash_000000000010_" + std::to_string(child) + ".txt.part";
  WriteFile(part, "signal 6 SIGABRT\nback");
  EXPECT_TRUE(CrashReportFolder(folder_).Pending().empty());
  EXPECT_FALSE(fs::exists(part));
}

// One kind of entry that bears a report's name without being a regular file.
struct PlantedReport {
  const char* name;
  // Creates the entry at the first path; the second is a file with known content that a link can
  // point to.
  std::function<void(const std::string& entry, const std::string& secret)> plant;
  // Whether Pending() deletes the entry; if not, it is still there afterwards.
  bool removed;
};
// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const PlantedReport& c, std::ostream* os) { *os << c.name; }

class PlantedReportTest : public CrashReportFolderTest,
                          public ::testing::WithParamInterface<PlantedReport> {};

// A link to /etc/passwd named like a report was once posted to the collector.
TEST_P(PlantedReportTest, IsNeverReadOrListedAndSaidOnce) {
  // Lies in the same folder but is not named like a report, so the expected count of one skipped
  // entry leaves it out.
  const std::string secret = folder_ + "secret";
  WriteFile(secret, "root:x:0:0");
  const std::string entry = folder_ + "crash_000000000100_1.txt";
  GetParam().plant(entry, secret);
  // A real report that sorts after the planted one shows that the listing goes on past an entry it
  // skips.
  WriteFile(folder_ + "crash_000000000200_2.txt", "real");
  engine::BeginLogCapture();
  const auto pending = CrashReportFolder(folder_).Pending();
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(Ids(pending), std::vector<std::string>{"crash_000000000200_2.txt"});
  EXPECT_EQ(CountLines(log, "crash reports: skipped 1 entry"), 1) << log;
  // symlink_status looks at the entry itself. Following the link instead would ask about its
  // target, which exists whether or not the link was removed.
  EXPECT_EQ(fs::exists(fs::symlink_status(entry)), !GetParam().removed);
  // Removing a link must take away the link and leave its target.
  EXPECT_TRUE(fs::exists(secret));
  // Said once: the next start finds nothing to say.
  if (GetParam().removed) {
    engine::BeginLogCapture();
    CrashReportFolder(folder_).Pending();
    EXPECT_EQ(engine::EndLogCapture(), "");
  }
}

// The folder is the one case expected to stay, so the second start in the test is not run for it.
INSTANTIATE_TEST_SUITE_P(
    Entries, PlantedReportTest,
    ::testing::Values(
        PlantedReport{"LinkToAnotherFile",
                      [](const std::string& e, const std::string& s) { fs::create_symlink(s, e); }, true},
        PlantedReport{"LinkToEtcPasswd",
                      [](const std::string& e, const std::string&) { fs::create_symlink("/etc/passwd", e); },
                      true},
        PlantedReport{
            "Fifo", [](const std::string& e, const std::string&) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); },
            true},
        PlantedReport{"Folder", [](const std::string& e, const std::string&) { fs::create_directory(e); },
                      false}),
    [](const auto& c) { return std::string(c.param.name); });

// The handler never writes a report this large; left in place, it would be skipped on every start.
TEST_F(CrashReportFolderTest, AReportOverItsCapIsRemovedWithOneLine) {
  const std::string huge = folder_ + "crash_000000000050_14.txt";
  WriteFile(huge, std::string(CrashReportFolder::kMaxReportFileBytes + 1, 'y'));
  WriteFile(folder_ + "crash_000000000060_15.txt", "real");
  engine::BeginLogCapture();
  const auto pending = CrashReportFolder(folder_).Pending();
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(Ids(pending), std::vector<std::string>{"crash_000000000060_15.txt"});
  EXPECT_FALSE(fs::exists(huge));
  // Counts newlines over the whole log, so any other message would fail this too, not just a
  // repeated one.
  EXPECT_EQ(CountLines(log, "\n"), 1) << log;
  EXPECT_NE(log.find("crash_000000000050_14.txt"), std::string::npos) << log;
}

// An id is a file name of the folder; anything that could name a file elsewhere is refused.
TEST_F(CrashReportFolderTest, RemoveRefusesIdsThatLeaveTheFolder) {
  const tests::TempFolder outside("victim");
  const std::string victim = outside.withSlash() + "crash_1.txt";
  WriteFile(victim, "keep me");
  // From folder_ this goes into crash_, back out, up to the parent and down into the other
  // temporary folder. It reaches the victim only if both temporary folders share a parent.
  const std::string up = "crash_/../../" + outside.path().filename().string() + "/crash_1.txt";
  CrashReportFolder reports(folder_);
  // The system resolves a path one component at a time, so crash_ has to exist for the ".." after
  // it to work. Without it the removal would fail for want of a folder, and the victim would
  // survive whatever Remove() checks.
  fs::create_directories(folder_ + "crash_");
  // All but the absolute path begin with crash_ and end in .txt, so a check of prefix and suffix
  // alone would let them pass.
  for (const std::string& id : {up, std::string("crash_..txt/../../x.txt"), std::string("crash_\\..\\x.txt"),
                                std::string("crash_..") + ".txt", victim})
    EXPECT_FALSE(reports.Remove(id)) << id;
  EXPECT_TRUE(fs::exists(victim));
}

TEST(CrashHandlerReportTest, FramesNameTheObjectAndAnOffsetNeverAPathAndTheFileIsPrivate) {
  const tests::TempFolder temp("crash");
  const std::string folder = temp.withSlash();
  // The statement runs in a child process, so the installed handler, the changed umask and the
  // signal never touch the test runner. The folder is shared, which is how the parent can read the
  // report.
  EXPECT_EXIT(
      {
        ::umask(0);
        sdk::native::CrashHandler::Install(folder);
        raise(SIGABRT);
      },
      ::testing::KilledBySignal(SIGABRT), "");
  const auto pending = CrashReportFolder(folder).Pending();
  ASSERT_EQ(pending.size(), 1u);
  const std::string& text = pending[0].text;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(text.find(self), std::string::npos) << text;
  EXPECT_EQ(text.find(fs::path(self).parent_path().string()), std::string::npos) << text;
  // Ties the test to the name of its own executable; renaming that target means changing this
  // text.
  EXPECT_NE(text.find(" sdk_tests+0x"), std::string::npos) << text;
  EXPECT_NE(text.find("#0 "), std::string::npos) << text;
  struct stat info {};
  ASSERT_EQ(::stat((folder + pending[0].id).c_str(), &info), 0);
  // With the child's umask at 0 nothing is masked off, so 0600 has to come from the handler
  // itself.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  fs::remove_all(folder);
}

}  // namespace

namespace sdktest {
namespace {

TEST_F(SdkTest, AReportThatCannotBeRemovedIsSentOnceNotOnEveryStart) {
  // Both reports are offered again on each start for as long as removal fails.
  world.crashes = {{"crash_1.txt", "SIGSEGV"}, {"crash_2.txt", "SIGBUS"}};
  world.crashRemoveFails = true;
  Start();
  ASSERT_TRUE(RunUntil(sdk::Zarvek::isInitialized, 1));
  EXPECT_EQ(world.Named("crash_report").size(), 2u);
  // Two more starts, not one: the memory of what was sent must also outlast a start that sent
  // nothing.
  for (int run = 0; run < 2; ++run) {
    // Cleared before the start, so the check below sees this run's records only.
    world.records.clear();
    Start();
    ASSERT_TRUE(RunUntil(sdk::Zarvek::isInitialized, 1));
    EXPECT_TRUE(world.Named("crash_report").empty()) << "run " << run;
  }
  // Once the files can go, they go, and nothing is remembered any longer.
  world.crashRemoveFails = false;
  Start();
  ASSERT_TRUE(RunUntil(sdk::Zarvek::isInitialized, 1));
  EXPECT_TRUE(world.crashes.empty());
  EXPECT_TRUE(world.Named("crash_report").empty());
  EXPECT_TRUE(sdk::Storage::instance().sentCrashReports.empty());
  // The key itself must be gone from the saved file; an empty list left behind would fail. at()
  // throws if the file was never saved.
  EXPECT_EQ(world.files.at("/data/zarvek.json").find("sentCrashReports"), std::string::npos);
}

}  // namespace
}  // namespace sdktest
