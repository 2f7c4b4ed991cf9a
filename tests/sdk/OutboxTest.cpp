// The analytics outbox under a hostile data folder and a failing collector: nothing planted is
// followed or blocks, nothing is dropped without a line, the file stays bounded, retries back off.
#include <sys/stat.h>

#include <fstream>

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
