// The real executable, headless, against a loopback configuration server and collector: what a QA
// run sees in the trace and in the data folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "boot/BootSettings.h"
#include "boot/EmbeddedResources.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// The record's keys in sending order.
const std::vector<std::string> kRecordKeys = {
    "app_key", "idfa",   "device_id", "device_os", "device_name", "app_version", "segment",
    "event",   "param1", "param2",    "extra",     "level",       "scurrency",   "hcurrency"};

// A missing file gives an empty list, while a line that isn't valid JSON throws and fails the
// test.
std::vector<Json> ReadJsonLines(const std::string& path) {
  std::vector<Json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(Json::parse(line));
  return lines;
}

// Relies on Json being ordered_json, which keeps keys as they were written; the plain json type
// would sort them and make the order checks meaningless.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Launches within one test share a data folder, which is how ids, caches and reports carry over.
// They also share one trace path, and the expectations after a second Run count on the trace
// holding that run alone, so copy what is needed from a trace before launching again.
class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_.MakeFolder("data"); }
  void TearDown() override { StopServer(); }

  // Runs thrustercup headless for 600 frames (10 s of game) over this test's data folder.
  int Run(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--frames", "600", "--seed", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    lastRun_ = tests::Launch(
        {.arguments = args, .folder = folder_.path(), .dataDir = folder_ / "data", .trace = TracePath()});
    // A run ended by a signal becomes 128 plus its number, as shells report it: signal 11 gives
    // 139, so a crash can't pass for exit code 0.
    return lastRun_.signal ? 128 + lastRun_.signal : lastRun_.exitCode;
  }
  /// Everything the last run printed.
  std::string Log() const { return lastRun_.output + lastRun_.log; }

  std::string TracePath() const { return (folder_ / "trace.jsonl").string(); }
  std::string DataFile(const std::string& name) const { return (folder_ / "data" / name).string(); }
  // Names both the embedded resource and the cached copy in the data folder.
  std::string ConfigName() const {
    return "zarvek_" + boot::BootSettings::AppKeyAndroid() + "_" + boot::BootSettings::AppVersion();
  }

  std::vector<Json> Trace(const std::string& event) const {
    std::vector<Json> found;
    for (Json& line : ReadJsonLines(TracePath()))
      if (line["ev"] == event) found.push_back(std::move(line));
    return found;
  }
  std::vector<std::string> AnalyticsExtras(const std::string& event) const {
    std::vector<std::string> extras;
    for (const Json& record : Trace("analytics"))
      if (record["event"] == event) extras.push_back(record["extra"]);
    return extras;
  }

  // Lets the system pick a free port, so runs side by side don't collide, and returns once the
  // server is running. Handlers must be registered before this call, and Base is useful only after
  // it.
  void StartServer() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  void StopServer() {
    // Makes a second call harmless: a test may stop the server itself and TearDown calls this
    // again. Destroying a thread that is still joinable would end the process.
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }
  std::string Base(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  tests::TempFolder folder_{"apprun"};
  tests::GameRun lastRun_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards what the request handlers write on the server's threads and the test body reads.
  std::mutex mutex_;
};

TEST_F(AppRunTest, OfflineFirstLaunchTakesTheEmbeddedConfigurationAndReachesDone) {
  ASSERT_EQ(Run(), 0);

  std::vector<std::string> states;
  for (const Json& change : Trace("sdk_state")) states.push_back(change["state"]);
  EXPECT_EQ(states, (std::vector<std::string>{"Platform", "RemoteConfig", "Gdpr", "Done"}));
  EXPECT_EQ(AnalyticsExtras("config_loaded"), std::vector<std::string>{"embedded"});
  EXPECT_EQ(AnalyticsExtras("app_start").size(), 1u);
  EXPECT_EQ(AnalyticsExtras("language"), std::vector<std::string>{"en"});  // "--lang" is tested below

  // The trace line is {"frame","t","rt","ev"} then the record in sending order.
  const Json start = Trace("analytics").front();
  std::vector<std::string> keys = Keys(start);
  keys.erase(keys.begin(), keys.begin() + 4);
  EXPECT_EQ(keys, kRecordKeys);

  // The outbox holds the same records, in the same order and field order.
  const std::vector<Json> outbox = ReadJsonLines(DataFile("zarvek_events.jsonl"));
  const std::vector<Json> traced = Trace("analytics");
  // Equal sizes are required before the loop indexes both lists. This run names no collector, so
  // the outbox is expected to hold all the traced records.
  ASSERT_EQ(outbox.size(), traced.size());
  for (size_t i = 0; i < outbox.size(); ++i) {
    EXPECT_EQ(Keys(outbox[i]), kRecordKeys);
    EXPECT_EQ(outbox[i]["event"], traced[i]["event"]);
  }
  // The installation id was stored; no key or secret reached the trace.
  const Json storage = Json::parse(std::ifstream(DataFile("zarvek.json")));
  // The stored id must be the one the records carry.
  EXPECT_EQ(storage["idfv"], start["device_id"]);
  EXPECT_EQ(start["idfa"], "");
  std::ifstream trace(TracePath());
  // The extra parentheses keep this from being read as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find(boot::BootSettings::AnalyticsGameSecret()), std::string::npos);
  EXPECT_EQ(text.find(boot::BootSettings::AnalyticsGameKey()), std::string::npos);
  const std::string log = Log();
  EXPECT_NE(log.find("Success from embedded."), std::string::npos);
  EXPECT_EQ(log.find(boot::BootSettings::AnalyticsGameSecret()), std::string::npos);
  EXPECT_EQ(log.find(boot::BootSettings::AnalyticsGameKey()), std::string::npos);
}

TEST_F(AppRunTest, ACrashReportLeftByTheLastRunIsSentAndRemoved) {
  const std::string report = DataFile("crash_001700000000_42.txt");
  // The temporary stream closes at the end of this statement, so the report is complete on disk
  // before the game starts.
  std::ofstream(report) << "signal 11 SIGSEGV\nbacktrace:\n./thrustercup(+0x1234)\n";
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(AnalyticsExtras("crash_report"),
            std::vector<std::string>{"signal 11 SIGSEGV\nbacktrace:\n./thrustercup(+0x1234)\n"});
  EXPECT_FALSE(std::filesystem::exists(report));
}

// A regional code and an English language name both come down to a two-letter code: "pt-BR" to
// "pt" and "German" to "de".
TEST_F(AppRunTest, LanguageOptionAndInstallationIdCarryOverLaunches) {
  ASSERT_EQ(Run({"--lang", "pt-BR"}), 0);
  EXPECT_EQ(AnalyticsExtras("language"), std::vector<std::string>{"pt"});
  // Copied out now, because the next launch writes to the same trace path.
  const std::string firstId = Trace("analytics").front()["device_id"];
  ASSERT_EQ(Run({"--lang", "German"}), 0);
  EXPECT_EQ(AnalyticsExtras("language"), std::vector<std::string>{"de"});
  EXPECT_EQ(Trace("analytics").front()["device_id"], firstId);
}

TEST_F(AppRunTest, NetworkAnswerWinsIsCachedAndTheNextLaunchWithoutServerTakesTheCache) {
  std::string served = *boot::EmbeddedResources::Find(ConfigName());
  Json config = Json::parse(served);
  config["runtime"]["segment"] = 5;  // marks the network copy
  // The served text is the re-serialised one, since the cache file is compared with it character
  // for character below.
  served = config.dump();
  std::vector<std::string> queries;
  server_.Get("/config/(.*)", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    queries.push_back(request.matches[1].str() + "?device_id=" + request.get_param_value("device_id") +
                      "&version=" + request.get_param_value("version"));
    response.set_content(served, "application/json");
  });
  StartServer();
  ASSERT_EQ(Run({"--config-base", Base("/config/")}), 0);

  // The embedded copy is loaded first and the network answer then replaces it, so the last record
  // carries segment 5.
  EXPECT_EQ(AnalyticsExtras("config_loaded"), (std::vector<std::string>{"embedded", "network"}));
  const std::vector<Json> done = Trace("sdk_state");
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.back()["state"], "Done");
  EXPECT_LT(done.back()["rt"].get<double>(), 5.0);
  EXPECT_EQ(Trace("analytics").back()["segment"], 5);
  {
    std::lock_guard lock(mutex_);
    // Exactly one request is expected, and the check also protects the index below.
    ASSERT_EQ(queries.size(), 1u);
    const std::string id = Trace("analytics").front()["device_id"];
    EXPECT_EQ(queries[0], boot::BootSettings::AppKeyAndroid() + "?device_id=" + id +
                              "&version=" + boot::BootSettings::AppVersion());
  }
  std::ifstream cacheFile(DataFile(ConfigName()));
  const std::string cached((std::istreambuf_iterator<char>(cacheFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ(cached, served);

  // The second launch gets the same address with nobody listening there, so the request fails and
  // the cache has to serve.
  StopServer();
  ASSERT_EQ(Run({"--config-base", Base("/config/")}), 0);
  EXPECT_EQ(AnalyticsExtras("config_loaded"), std::vector<std::string>{"cached"});
  EXPECT_EQ(Trace("sdk_state").back()["state"], "Done");
  // Here the first record already has the marked segment, because the cached copy was loaded from
  // the start with no embedded one before it.
  EXPECT_EQ(Trace("analytics").front()["segment"], 5);
}

TEST_F(AppRunTest, RecordsReachTheCollectorAndLeaveTheOutbox) {
  std::vector<std::string> events;
  // Collects the event names in the order received; the 204 answer is what acknowledges a batch.
  server_.Post("/collect/events", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    for (const Json& record : Json::parse(request.body)) events.push_back(record["event"]);
    response.status = 204;
  });
  StartServer();
  ASSERT_EQ(Run({"--collector-base", Base("/collect/")}), 0);
  // The server is still running, so the list is read under the lock. The lock ends with the test
  // body, before TearDown joins the server thread.
  std::lock_guard lock(mutex_);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
            (std::vector<std::string>{"config_loaded", "app_start", "language"}));
  // The outbox keeps what no answer acknowledged: the newest records, in order. A batch still in
  // flight when the run ended was received but stays too, so it goes again next launch.
  std::vector<std::string> traced;
  for (const Json& record : Trace("analytics")) traced.push_back(record["event"]);
  std::vector<std::string> kept;
  for (const Json& record : ReadJsonLines(DataFile("zarvek_events.jsonl"))) kept.push_back(record["event"]);
  ASSERT_LE(kept.size(), traced.size());
  // Compares with the tail of the trace: with 5 records traced and 2 kept, the kept ones must be
  // the fourth and fifth.
  EXPECT_EQ(kept, std::vector<std::string>(traced.end() - long(kept.size()), traced.end()));
  // No record may be missing from both sides, but one may be on both. With 5 traced, 3 received
  // and 2 of those acknowledged, 3 are kept and the sum is 6, so equality would be too strict.
  EXPECT_GE(kept.size() + events.size(), traced.size());
  // What arrived must be the start of the trace without gaps or repeats, so a batch sent twice
  // within this run would fail here.
  EXPECT_EQ(events, std::vector<std::string>(traced.begin(), traced.begin() + long(events.size())));
}

}  // namespace
