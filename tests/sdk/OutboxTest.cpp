// The analytics outbox under a hostile data folder and a failing collector: nothing planted is
// followed or blocks, nothing is dropped without a line, the file stays bounded, retries back off.
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

#include "NativePortsFixture.h"
#include "engine/core/Log.h"

namespace {

using namespace nativetest;
namespace fs = std::filesystem;

int CountLines(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

std::string Line(const std::string& event) { return Record(event).ToJson().dump() + "\n"; }

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

using OutboxTest = NativePortsTest;

struct PlantedOutbox {
  const char* name;
  std::function<void(const std::string& outbox, const std::string& folder)> plant;
};
void PrintTo(const PlantedOutbox& c, std::ostream* os) { *os << c.name; }

class PlantedOutboxTest : public OutboxTest, public ::testing::WithParamInterface<PlantedOutbox> {};

// Each of these once hung the game, ran it out of memory, or sent records into another file.
TEST_P(PlantedOutboxTest, IsMovedAsideOnceAndRecordsGoToANewPrivateFile) {
  WriteFile(folder_ + "secret", "secret\n");
  GetParam().plant(Outbox(), folder_);
  engine::BeginLogCapture();
  EventsLibrary& library = MakeLibrary(false);
  library.TrackFull(Record("after"));
  library.TrackFull(Record("again"));
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(CountLines(log, "warning: events:"), 1) << log;
  EXPECT_NE(log.find("is not a regular file; moved aside to " + Outbox() + ".bad"), std::string::npos) << log;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Outbox())));
  EXPECT_EQ(Events(library.OutboxLines()), (std::vector<std::string>{"after", "again"}));
  EXPECT_EQ(*engine::DataFolder::Read(folder_ + "secret"), "secret\n");
  struct stat info {};
  ASSERT_EQ(::stat(Outbox().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PlantedOutboxTest,
    ::testing::Values(
        PlantedOutbox{"Fifo", [](const std::string& o,
                                 const std::string&) { ASSERT_EQ(::mkfifo(o.c_str(), 0600), 0); }},
        PlantedOutbox{"LinkToDevZero",
                      [](const std::string& o, const std::string&) { fs::create_symlink("/dev/zero", o); }},
        PlantedOutbox{"LinkToAnotherFile", [](const std::string& o,
                                              const std::string& f) { fs::create_symlink(f + "secret", o); }},
        PlantedOutbox{"DanglingLink", [](const std::string& o,
                                         const std::string& f) { fs::create_symlink(f + "nowhere", o); }},
        PlantedOutbox{"Folder", [](const std::string& o, const std::string&) { fs::create_directory(o); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(OutboxTest, LinesThatAreNotRecordsAreDroppedAtStartWithOneLineThatCountsThem) {
  WriteFile(Outbox(), Line("a") + "garbage\n" + "[1,2]\n" + "\n" + Line("b") + std::string("\0\0\0\n", 4) +
                          R"({"event":"torn","app)");
  engine::BeginLogCapture();
  EventsLibrary& library = MakeLibrary(false);  // no collector: nothing else would ever drop them
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(CountLines(log, "dropped 4 outbox line(s) that are not records"), 1) << log;
  EXPECT_EQ(*engine::DataFolder::Read(Outbox()), Line("a") + Line("b"));
  library.TrackFull(Record("c"));
  EXPECT_EQ(Events(library.OutboxLines()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(OutboxTest, PastItsCapTheOldestRecordsGiveWayToOneRecordThatCountsThem) {
  EventsLibrary::Settings settings = Defaults(false);
  settings.maxOutboxRecords = 8;
  EventsLibrary& library = MakeLibrary(settings);
  engine::BeginLogCapture();
  for (int i = 0; i < 20; ++i) library.TrackFull(Record("r" + std::to_string(i)));
  const std::string log = engine::EndLogCapture();
  const std::vector<std::string> lines = library.OutboxLines();
  EXPECT_LE(lines.size(), 8u);
  // Every record is either still there or counted by a note.
  int counted = 0, kept = 0;
  for (const std::string& line : lines) {
    const auto record = nlohmann::json::parse(line);
    if (record["event"] == "events_dropped") {
      counted += record["param1"].get<int>();
      EXPECT_EQ(record["app_key"], "key");
    } else {
      ++kept;
    }
  }
  EXPECT_EQ(Events(lines).back(), "r19");
  EXPECT_EQ(counted + kept, 20) << ::testing::PrintToString(Events(lines));
  EXPECT_GE(CountLines(log, "the outbox is over its cap"), 1);
  EXPECT_LE(CountLines(log, "the outbox is over its cap"), 4)
      << "trims leave room, they do not run every record";
}

TEST_F(OutboxTest, AnOversizedOutboxLeftByAnEarlierRunIsReadFromItsTailOnly) {
  EventsLibrary::Settings settings = Defaults(false);
  settings.maxOutboxBytes = 4096;
  std::string text;
  for (int i = 0; text.size() < 64 * 1024; ++i) text += Line("old" + std::to_string(i));
  WriteFile(Outbox(), text);
  engine::BeginLogCapture();
  EventsLibrary& library = MakeLibrary(settings);
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(CountLines(log, "the outbox is over its cap"), 1) << log;
  EXPECT_LE(fs::file_size(Outbox()), 4096u);
  const std::vector<std::string> lines = library.OutboxLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(EventOf(lines.front()), "events_dropped");
  EXPECT_GT(nlohmann::json::parse(lines.front())["param2"].get<int>(), 0);  // bytes never read
  EXPECT_EQ(lines.back(), text.substr(text.rfind('\n', text.size() - 2) + 1,
                                      text.size() - text.rfind('\n', text.size() - 2) - 2));
}

TEST_F(OutboxTest, AnUnwritableOutboxSaysSoOnceAndSavesTheWaitingRecordsWhenItCanAgain) {
  EventsLibrary& library = MakeLibrary(false);
  library.TrackFull(Record("before"));
  // A link planted under the running game: writes through it are refused (as root too).
  fs::remove(Outbox());
  fs::create_symlink(folder_ + "elsewhere", Outbox());
  engine::BeginLogCapture();
  for (int i = 0; i < 5; ++i) library.TrackFull(Record("while" + std::to_string(i)));
  const std::string failing = engine::EndLogCapture();
  EXPECT_EQ(CountLines(failing, "cannot be written (it is a symbolic link)"), 1) << failing;
  EXPECT_FALSE(fs::exists(folder_ + "elsewhere"));
  fs::remove(Outbox());
  engine::BeginLogCapture();
  library.TrackFull(Record("after"));
  const std::string recovered = engine::EndLogCapture();
  EXPECT_EQ(CountLines(recovered, "the outbox takes records again; 6 record(s) kept in memory were saved"), 1)
      << recovered;
  EXPECT_EQ(Events(library.OutboxLines()),
            (std::vector<std::string>{"while0", "while1", "while2", "while3", "while4", "after"}));
}

TEST_F(OutboxTest, RetriesToAFailingCollectorBackOffAndASuccessResetsThem) {
  EventsLibrary::Settings settings = Defaults(true);
  settings.sendInterval = 1;
  settings.maxRetryInterval = 8;
  EventsLibrary& library = MakeLibrary(settings);
  library.TrackFull(Record("a"));
  status_ = 503;
  library.Init();
  std::vector<double> sentAt;
  std::vector<double> waits;
  while (sentAt.size() < 6) {
    const size_t before = Batches();
    ASSERT_TRUE(TickUntil([&] { return Batches() > before; }));
    sentAt.push_back(engine_->time().unscaledTime);
    ASSERT_TRUE(TickUntil([&] { return !library.sending(); }));
    waits.push_back(library.retryInterval());
  }
  EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 8, 8, 8}));
  for (size_t i = 1; i < sentAt.size(); ++i) EXPECT_GE(sentAt[i] - sentAt[i - 1], waits[i - 1] - 0.05) << i;
  status_ = 200;
  ASSERT_TRUE(TickUntil([&] { return library.OutboxLines().empty(); }));
  EXPECT_EQ(library.retryInterval(), 1);
}

}  // namespace

namespace {

using namespace nativetest;
namespace fs = std::filesystem;

// Counts every record the outbox speaks for: the records it holds and those its notes count.
struct Accounted {
  int kept = 0;
  long long counted = 0;
};
Accounted Account(const std::vector<std::string>& lines) {
  Accounted total;
  for (const std::string& line : lines) {
    const auto record = nlohmann::json::parse(line);
    if (record["event"] == "events_dropped")
      total.counted += record["param1"].get<long long>();
    else
      ++total.kept;
  }
  return total;
}

TEST_F(OutboxTest, PastItsCapTheMemoryQueueDropsTheOldestAndCountsThemOnceTheOutboxTakesRecords) {
  EventsLibrary& library = MakeLibrary(false);
  fs::create_symlink(folder_ + "elsewhere", Outbox());  // refused: the outbox cannot be written
  const size_t made = EventsLibrary::kMaxUnsavedRecords + 120;
  for (size_t i = 0; i < made; ++i) library.TrackFull(Record("r" + std::to_string(i)));
  fs::remove(Outbox());
  library.TrackFull(Record("after"));
  const std::vector<std::string> lines = library.OutboxLines();
  ASSERT_EQ(lines.size(), EventsLibrary::kMaxUnsavedRecords + 2);
  // The note stands where the lost records were: before the newest ones, which were kept.
  const auto note = nlohmann::json::parse(lines.front());
  EXPECT_EQ(note["event"], "events_dropped");
  EXPECT_EQ(note["param1"], 120);
  EXPECT_EQ(note["app_key"], "key");
  EXPECT_EQ(EventOf(lines[1]), "r120");
  EXPECT_EQ(EventOf(lines.back()), "after");
  const Accounted total = Account(lines);
  EXPECT_EQ(total.kept + total.counted, (long long)made + 1);
}

// An earlier run's outbox far over the cap, trims in this run, and records lost while the outbox
// was unwritable: the notes count exactly the records that are gone.
TEST_F(OutboxTest, EventsDroppedCountsExactlyTheRecordsThatAreGone) {
  EventsLibrary::Settings settings = Defaults(false);
  settings.maxOutboxBytes = 8192;
  settings.maxOutboxRecords = 40;
  std::string text;
  int earlier = 0;
  for (; text.size() < 64 * 1024; ++earlier) text += Line("old" + std::to_string(earlier));
  WriteFile(Outbox(), text);
  EventsLibrary& library = MakeLibrary(settings);
  int made = earlier;
  for (int i = 0; i < 100; ++i, ++made) library.TrackFull(Record("now" + std::to_string(i)));
  // The outbox made unwritable for a while without losing what it holds.
  fs::rename(Outbox(), folder_ + "kept");
  fs::create_symlink(folder_ + "elsewhere", Outbox());
  for (size_t i = 0; i < EventsLibrary::kMaxUnsavedRecords + 30; ++i, ++made)
    library.TrackFull(Record("stuck" + std::to_string(i)));
  fs::remove(Outbox());
  fs::rename(folder_ + "kept", Outbox());
  for (int i = 0; i < 60; ++i, ++made) library.TrackFull(Record("later" + std::to_string(i)));
  const Accounted total = Account(library.OutboxLines());
  EXPECT_EQ(total.kept + total.counted, made);
}

TEST_F(OutboxTest, AnOversizedOutboxFromAnEarlierRunIsCountedRecordByRecord) {
  EventsLibrary::Settings settings = Defaults(false);
  settings.maxOutboxBytes = 4096;
  std::string text;
  int earlier = 0;
  for (; text.size() < 64 * 1024; ++earlier) text += Line("old" + std::to_string(earlier));
  WriteFile(Outbox(), text);
  EventsLibrary& library = MakeLibrary(settings);
  const Accounted total = Account(library.OutboxLines());
  EXPECT_EQ(total.kept + total.counted, earlier);
}

}  // namespace

namespace {

using namespace nativetest;
namespace fs = std::filesystem;

// A data folder on a tmpfs of a few pages: writes past its end are short, then fail.
class FullDiskOutboxTest : public NativePortsTest {
 protected:
  void SetUp() override {
    NativePortsTest::SetUp();
    disk_ = folder_ + "disk";
    fs::create_directory(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
      GTEST_SKIP() << "no small tmpfs to fill (mount: " << std::strerror(errno) << "); needs root";
    mounted_ = true;
  }
  void TearDown() override {
    library_.reset();
    if (mounted_) ::umount(disk_.c_str());
    NativePortsTest::TearDown();
  }
  std::string disk_;
  bool mounted_ = false;
};

TEST_F(FullDiskOutboxTest, AShortWriteIsCutBackAndItsRecordsWaitUntilThereIsRoomAgain) {
  EventsLibrary::Settings settings = Defaults(false);
  settings.outboxPath = disk_ + "/outbox.jsonl";
  EventsLibrary& library = MakeLibrary(settings);
  // Everything but the outbox's first page goes to a filler.
  {
    std::ofstream filler(disk_ + "/filler", std::ios::binary);
    filler << std::string(56 * 1024, 'f');
  }
  std::vector<std::string> made;
  engine::BeginLogCapture();
  for (int i = 0; i < 120; ++i) {
    made.push_back("record-with-some-length-" + std::to_string(i));
    library.TrackFull(Record(made.back()));
  }
  const std::string full = engine::EndLogCapture();
  ASSERT_NE(full.find("cannot be written"), std::string::npos) << "the disk never filled: " << full;
  // What the outbox holds now is whole records only.
  const std::string onDisk = *engine::DataFolder::Read(settings.outboxPath);
  ASSERT_FALSE(onDisk.empty());
  EXPECT_EQ(onDisk.back(), '\n');
  fs::remove(disk_ + "/filler");
  made.push_back("after");
  library.TrackFull(Record("after"));
  EXPECT_EQ(Events(library.OutboxLines()), made);
}

// Leaving while a batch is on its way: the answer is waited for a moment, so a collector that
// took the batch does not get it again from the next start.
TEST_F(OutboxTest, AtANormalExitTheBatchInFlightIsWaitedForAndNotSentAgain) {
  EventsLibrary& library = MakeLibrary(true);
  for (const char* event : {"a", "b", "c"}) library.TrackFull(Record(event));
  Hold();
  library.Init();
  ASSERT_TRUE(TickUntil([&] { return Batches() == 1; }));
  std::thread answer([this] {
    std::this_thread::sleep_for(200ms);
    Release();
  });
  library_.reset();  // the game ends
  answer.join();
  EXPECT_TRUE(EventsLibrary(Defaults(false)).OutboxLines().empty());
}

// A collector that does not answer within the wait keeps the batch for the next start: delivery
// is at least once.
TEST_F(OutboxTest, AtANormalExitABatchWithoutAnAnswerStaysForTheNextStart) {
  EventsLibrary& library = MakeLibrary(true);
  for (const char* event : {"a", "b"}) library.TrackFull(Record(event));
  Hold();
  library.Init();
  ASSERT_TRUE(TickUntil([&] { return Batches() == 1; }));
  library_.reset();
  Release();
  EXPECT_EQ(Events(EventsLibrary(Defaults(false)).OutboxLines()), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
