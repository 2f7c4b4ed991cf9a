// The real executable, headless, against scripts/publisher-server: configuration from the network
// then from the cache, the promotion list, creatives downloaded once and reused, impression and
// click reports arriving (redirects not followed), and analytics batches arriving once each.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/TempFolder.h"

// Runs the game against a Python publisher server started as a child process, then judges both
// sides from the JSONL files they leave. StartServer takes its settings from the first line the
// server prints, and Run passes those words on to the game, so it has to come first. Trace and
// Reported read the game's own trace, Requests reads what reached the server, and a test compares
// the two. The data folder lasts for the whole test, which is how a second Run can find what the
// first one cached.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using tests::ReadJsonLines;

// posix_spawnp wants writable, null-terminated strings in a null-terminated array. Taking args by
// value keeps those strings alive until the call returns. The result is 0 or an error number, not
// -1 with errno.
int Spawn(std::vector<std::string> args, const posix_spawn_file_actions_t* actions, pid_t& pid) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ);
}

class PublisherServerTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.MakeFolder("data"); }
  // Also runs after a failed ASSERT has left the test early, so the server process doesn't outlive
  // the test.
  void TearDown() override { StopServer(); }

  // Starts the server and reads the options it prints first.
  void StartServer(std::vector<std::string> extra = {}) {
    StopServer();
    // The child's standard output becomes the write end of this pipe, and the parent reads the
    // first line from the other end.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string log = (dir_ / "server.txt").string();
    // Opened for appending without truncation, so a server restarted within one test adds to the
    // log of the one before.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<std::string> args = {"python3",
                                     THRUSTERCUP_PUBLISHER_SERVER,
                                     "--port",
                                     "0",
                                     "--events",
                                     (dir_ / "events.jsonl").string(),
                                     "--requests",
                                     (dir_ / "requests.jsonl").string(),
                                     "--video-tool",
                                     THRUSTERCUP_TESTVIDEO,
                                     "--creative-seconds",
                                     "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_EQ(Spawn(args, &actions, server_), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's copy of the write end is closed by now. If it were still open, a server that
    // died silently would leave fgets waiting forever instead of giving end of file.
    FILE* first = ::fdopen(out[0], "r");
    char line[1024] = "";
    const bool read = std::fgets(line, sizeof line, first) != nullptr;
    // Closes the pipe's read end as well, because the stream took over the descriptor.
    std::fclose(first);
    ASSERT_TRUE(read) << "the server printed nothing";
    std::istringstream words(line);
    // A restarted server may print other values, so the words of the previous one are dropped
    // first.
    options_.clear();
    for (std::string word; words >> word;) options_.push_back(word);
    ASSERT_EQ(options_.size(), 8u) << line;
  }
  void StopServer() {
    // Zero means no server is running, which makes a repeated call harmless. The guard matters:
    // kill with pid 0 would signal the test's own process group.
    if (server_ <= 0) return;
    ::kill(server_, SIGTERM);
    // Waiting reaps the child and ensures that the old server is gone before a new one starts on
    // the same files.
    int status = 0;
    ::waitpid(server_, &status, 0);
    server_ = 0;
  }

  int Run(int frames, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--frames", std::to_string(frames), "--seed", "5"};
    args.insert(args.end(), options_.begin(), options_.end());
    args.insert(args.end(), extra.begin(), extra.end());
    const tests::GameRun run = tests::Launch(
        {.arguments = args, .folder = dir_.path(), .dataDir = dir_ / "data", .trace = dir_ / "trace.jsonl"});
    // A death by signal is folded into the exit code as a shell does it: signal 11 gives 139, so a
    // check for 0 catches crashes too.
    return run.signal ? 128 + run.signal : run.exitCode;
  }

  // Reads the file again on every call, so the result belongs to the latest Run; anything needed
  // from an earlier one has to be fetched before the next Run.
  std::vector<Json> Trace(const std::string& event) const {
    std::vector<Json> found;
    for (Json& line : ReadJsonLines(dir_ / "trace.jsonl"))
      if (line["ev"] == event) found.push_back(std::move(line));
    return found;
  }
  // Keeps the order of the records, so comparing with a list checks order, count and content at
  // once.
  std::vector<std::string> Reported(const std::string& event) const {
    std::vector<std::string> extras;
    for (const Json& record : Trace("analytics"))
      if (record["event"] == event) extras.push_back(record["extra"]);
    return extras;
  }
  // Here rfind with position 0 is a starts-with test. Requests from earlier runs against the same
  // server are still counted, which lets a test show that a later run asked for nothing new.
  std::vector<Json> Requests(const std::string& pathPrefix) const {
    std::vector<Json> found;
    for (Json& request : ReadJsonLines(dir_ / "requests.jsonl"))
      if (request["path"].get<std::string>().rfind(pathPrefix, 0) == 0) found.push_back(std::move(request));
    return found;
  }

  tests::TempFolder dir_{"publisher"};
  pid_t server_ = 0;
  std::vector<std::string> options_;
};

TEST_F(PublisherServerTest, ConfigurationComesFromTheNetworkThenFromTheCacheWhenTheServerFails) {
  StartServer();
  ASSERT_EQ(Run(400), 0);
  EXPECT_EQ(Reported("config_loaded"), (std::vector<std::string>{"embedded", "network"}));
  EXPECT_EQ(Requests("/config/").size(), 1u);
  // Only the server changes; the data folder keeps the configuration that the first run stored,
  // and the second run has to fall back on it.
  StartServer({"--config-fault", "500"});
  ASSERT_EQ(Run(400), 0);
  EXPECT_EQ(Reported("config_loaded"), std::vector<std::string>{"cached"});
  EXPECT_EQ(Trace("sdk_state").back()["state"], "Done");
}

// The box sits at the centre of the view; it shows after 20 s, once its creative is here.
TEST_F(PublisherServerTest, PromotionCreativesImpressionsClicksAndAnalyticsArriveOnce) {
  StartServer();
  const fs::path script = dir_ / "tap.jsonl";
  // A press and a release two frames apart make a tap. It has to come after the box has appeared,
  // or there would be nothing to click.
  std::ofstream(script) << "{\"frame\":1500,\"pointer\":\"down\",\"x\":270,\"y\":400}\n"
                           "{\"frame\":1502,\"pointer\":\"up\",\"x\":270,\"y\":400}\n";
  ASSERT_EQ(Run(1700, {"--scene", "PromoDemo", "--input-script", script.string()}), 0);

  EXPECT_EQ(Requests("/promo/v0").size(), 1u);
  EXPECT_EQ(Requests("/creatives/").size(), 3u);
  EXPECT_EQ(Reported("cross_downloaded"), (std::vector<std::string>{"Sky Hop", "Reef Run", "Mine Maze"}));
  ASSERT_FALSE(Trace("promo_box").empty());
  EXPECT_EQ(Trace("promo_box")[0]["name"], "Sky Hop");
  EXPECT_EQ(Requests("/imp/skyhop").size(), 1u);
  const std::vector<Json> clicks = Requests("/click/skyhop");
  ASSERT_EQ(clicks.size(), 1u);
  // The id the game reported must equal the one in the query the server received, which ties the
  // two records to the same click.
  EXPECT_EQ(Reported("cross_click_id"),
            std::vector<std::string>{clicks[0]["query"]["click_id"].get<std::string>()});
  EXPECT_TRUE(Requests("/store/").empty()) << "the click's redirect must not be followed";
  const std::vector<Json> opened = Trace("open_url");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0]["url"].get<std::string>().find("/store/apps/details?id=com.publisher.skyhop"),
            std::string::npos);

  // Every record the collector took is one of the run's, in order, none twice.
  const std::vector<Json> collected = ReadJsonLines(dir_ / "events.jsonl");
  // Has to be read before the next Run replaces the trace. The collector may hold fewer records
  // than the trace, so its list is checked as a prefix. A repeat or a gap shifts what follows:
  // with A, B, C traced and A, A, B collected, index 1 already differs.
  const std::vector<Json> traced = Trace("analytics");
  ASSERT_GT(collected.size(), 10u);
  ASSERT_LE(collected.size(), traced.size());
  for (size_t i = 0; i < collected.size(); ++i) {
    EXPECT_EQ(collected[i]["event"], traced[i]["event"]) << i;
    EXPECT_EQ(collected[i]["extra"], traced[i]["extra"]) << i;
  }

  // The next run finds the creatives on the device.
  ASSERT_EQ(Run(1300, {"--scene", "PromoDemo"}), 0);
  EXPECT_EQ(Reported("cross_cached"), (std::vector<std::string>{"Sky Hop", "Reef Run", "Mine Maze"}));
  // Still three after two runs, so the second one downloaded none of them again.
  EXPECT_EQ(Requests("/creatives/").size(), 3u);
  EXPECT_FALSE(Trace("promo_box").empty());
}

// The real flow: the main menu's box shows the first promotion once it is here (about 20 s after
// start) and goes with the menu when the race starts ("TAP TO RACE" at 270, 722 in a 540×960 view).
TEST_F(PublisherServerTest, TheMainMenusBoxPlaysAPromotionAndIsHiddenInTheRace) {
  StartServer({"--lines", "2"});
  const fs::path script = dir_ / "race.jsonl";
  std::ofstream(script) << "{\"frame\":1380,\"pointer\":\"down\",\"x\":270,\"y\":722}\n"
                           "{\"frame\":1382,\"pointer\":\"up\",\"x\":270,\"y\":722}\n";
  ASSERT_EQ(Run(1500, {"--input-script", script.string()}), 0);
  const std::vector<Json> box = Trace("promo_box");
  ASSERT_GE(box.size(), 2u);
  EXPECT_EQ(box[0]["shown"], true);
  EXPECT_EQ(box[0]["name"], "Sky Hop");
  EXPECT_LT(box[0]["frame"].get<int>(), 1380);
  EXPECT_EQ(box[1]["shown"], false);
  // Stays -1 if play never starts, which the check below turns into a failure.
  int playing = -1;
  for (const Json& state : Trace("state"))
    if (state["state"] == "Playing") playing = state["frame"];
  ASSERT_GT(playing, 0) << "the tap started the race";
  // One frame of delay is allowed: if play starts at frame 1383, the box must be hidden by 1384.
  EXPECT_LE(box[1]["frame"].get<int>(), playing + 1);
  EXPECT_EQ(Requests("/imp/skyhop").size(), 1u);
}

struct CreativeFault {
  const char* fault;
  bool shown;        // the creative gets as far as the player
  const char* said;  // what the log says of each
};
// Makes the test framework print the fault's name instead of the raw bytes of the struct.
void PrintTo(const CreativeFault& c, std::ostream* os) { *os << c.fault; }

class CreativeFaultRun : public PublisherServerTest, public ::testing::WithParamInterface<CreativeFault> {};

// The main menu's box shows whatever promotion is ready, every frame it is not showing one: a bad
// creative is tried at most once, never reported as an impression, and leaves no file behind.
TEST_P(CreativeFaultRun, EachBadCreativeIsTriedOnceAndNothingIsLeftOrReported) {
  const CreativeFault& c = GetParam();
  StartServer({"--lines", "2", "--creative-fault", c.fault});
  std::vector<std::string> args = tests::Words("--frames 1700 --seed 5");
  args.insert(args.end(), options_.begin(), options_.end());
  // Launched directly because the test needs the log, while Run gives back only an exit code.
  const tests::GameRun run = tests::Launch(
      {.arguments = args, .folder = dir_.path(), .dataDir = dir_ / "data", .trace = dir_ / "trace.jsonl"});
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // Two promotions and two requests over 1700 frames: neither creative was fetched a second time.
  EXPECT_EQ(Requests("/creatives/").size(), 2u);
  // A creative that reaches the player counts as shown and then as an error; one refused earlier
  // yields neither record.
  EXPECT_EQ(Reported("cross_show").size(), c.shown ? 2u : 0u);
  EXPECT_EQ(Reported("cross_error").size(), c.shown ? 2u : 0u);
  EXPECT_TRUE(Requests("/imp/").empty());
  EXPECT_TRUE(Trace("promo_box").empty());
  for (const auto& entry : fs::directory_iterator(dir_ / "data"))
    EXPECT_NE(entry.path().filename().string().rfind("plimvo_", 0), 0u) << entry.path();
  size_t said = 0;
  // Counts the occurrences in the whole log; two are expected, one for each creative.
  for (size_t at = run.log.find(c.said); at != std::string::npos; at = run.log.find(c.said, at + 1)) ++said;
  EXPECT_EQ(said, 2u) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Faults, CreativeFaultRun,
                         ::testing::Values(CreativeFault{"garbage", false,
                                                         "is refused (it is not an MP4 video)"},
                                           CreativeFault{"truncated", true, "cannot be played"},
                                           CreativeFault{"huge", false, "could not be downloaded"}),
                         [](const auto& c) { return std::string(c.param.fault); });

}  // namespace
