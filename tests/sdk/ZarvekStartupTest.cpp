// Start-up of the SDK: states, configuration sources, device information and the first reports.
#include <algorithm>

#include "RemoteConfigManager.h"
#include "RuntimeInfoManager.h"
#include "SdkFixture.h"
#include "Storage.h"
#include "ZarvekBehaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using sdk::Zarvek;

namespace sdktest {
namespace {

// Reads the states from the engine's trace instead of polling, so states passed within a single
// frame are seen as well.
std::vector<std::string> TracedStates() {
  std::vector<std::string> states;
  for (const auto& e : engine::trace::CapturedEvents("sdk_state")) states.push_back(e["state"]);
  return states;
}

// The source of a configuration travels in the extra field of its config_loaded report; the order
// of the result is the order of loading.
std::vector<std::string> ConfigSources(const World& w) {
  std::vector<std::string> sources;
  for (const auto* r : w.Named("config_loaded")) sources.push_back(r->extra);
  return sources;
}

TEST_F(SdkTest, FirstLaunchOfflineTakesEmbeddedAndIsReadyAtOnce) {
  Start();
  // Start has already left the Platform state behind when it returns, which is why only the trace
  // below still shows it.
  EXPECT_EQ(Zarvek::initState(), Zarvek::InitState::RemoteConfig);  // device information was at hand
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  EXPECT_LE(engine::Time::State().unscaledTime, 0.25);
  EXPECT_EQ(TracedStates(), (std::vector<std::string>{"Platform", "RemoteConfig", "Gdpr", "Done"}));
  EXPECT_FLOAT_EQ(Zarvek::initializedProgress(), 1.0f);
  EXPECT_EQ(ConfigSources(world), std::vector<std::string>{"embedded"});
  EXPECT_TRUE(world.requestedUrls.empty());  // empty endpoint base: no request at all

  ASSERT_EQ(world.Named("app_start").size(), 1u);
  EXPECT_EQ(world.Named("app_start")[0]->param1, 2019041100);
  ASSERT_EQ(world.Named("language").size(), 1u);
  EXPECT_EQ(world.Named("language")[0]->extra, "de");
  EXPECT_EQ(world.eventsInits, 1);

  // Named returns pointers, so the reference stays good after the temporary vector is gone.
  const sdk::AnalyticsRecord& r = *world.Named("app_start")[0];
  EXPECT_EQ(r.appKey, "testkey");
  EXPECT_EQ(r.deviceId, "idfv 1&2");
  EXPECT_EQ(r.idfa, "");
  EXPECT_EQ(r.deviceOs, "TestOS 1");
  EXPECT_EQ(r.deviceName, "Bench");
  EXPECT_EQ(r.appVersion, "1.2.3");
  EXPECT_EQ(r.segment, 7);  // from the embedded configuration's runtime
  // Attribution, social ping and ad network settings at Done; the analytics service with its keys.
  EXPECT_NE(std::find(world.nativeCalls.begin(), world.nativeCalls.end(), "social"), world.nativeCalls.end());
  EXPECT_NE(std::find(world.nativeCalls.begin(), world.nativeCalls.end(), "adnetwork"),
            world.nativeCalls.end());
  // Compares only the beginning and the end of the call; rfind with position 0 is a prefix test.
  // The count also catches a service that is started twice.
  EXPECT_EQ(std::count_if(world.nativeCalls.begin(), world.nativeCalls.end(),
                          [](const std::string& c) {
                            return c.rfind("analytics:0123", 0) == 0 && c.ends_with(":1.2.3");
                          }),
            1);
}

// Needs a JSON type that keeps insertion order. The library's default object sorts its keys, which
// would put app_version before idfa.
TEST_F(SdkTest, RecordKeepsTheSendingFieldOrder) {
  const auto json = sdk::AnalyticsRecord{}.ToJson();
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"app_key", "idfa", "device_id", "device_os", "device_name",
                                            "app_version", "segment", "event", "param1", "param2", "extra",
                                            "level", "scurrency", "hcurrency"}));
}

// Runs two launches over one world: the first fills the cache from the network, the second has to
// live on that cache.
TEST_F(SdkTest, NetworkAnswerWinsIsCachedAndTakenOfflineNextLaunch) {
  settings.configBase = "https://cfg.example/config/";
  world.answer = World::Answer{1.0, false, true, 200,
                               ConfigText("[]", "[]", "{}", R"({"level_retry_no_thanks_delay":9})")};
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 6));
  // The embedded configuration is used first and replaced when the answer arrives, so both sources
  // are reported.
  EXPECT_EQ(ConfigSources(world), (std::vector<std::string>{"embedded", "network"}));
  EXPECT_EQ(Zarvek::gameConfig().level_retry_no_thanks_delay, 9);
  // The cache holds the answer's body unchanged, not a version written out again from the parsed
  // values.
  EXPECT_EQ(world.files.at(CachePath()), world.answer->body);
  // Ready two routine steps after the answer (1 s), not at the deadline.
  EXPECT_LT(engine::Time::State().unscaledTime, 1.5);

  world.answer.reset();
  // Without this the sources of the first launch would be counted again; the files stay, and with
  // them the cache.
  world.records.clear();
  Start();
  // Checked before any further frame runs, so the cache has to be read during init itself.
  EXPECT_EQ(Zarvek::gameConfig().level_retry_no_thanks_delay, 9);  // in use from init on
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 6));
  // A usable cache takes the place of the embedded configuration, which is then not reported at
  // all.
  EXPECT_EQ(ConfigSources(world), std::vector<std::string>{"cached"});
}

// The identifiers contain a space, an ampersand and a slash on purpose: an unencoded "&" in the
// device id would end that value early and start another parameter.
TEST_F(SdkTest, RequestUrlCarriesEncodedQueryValues) {
  settings.configBase = "https://cfg.example/config/";
  // Gives the run an advertising identifier that arrives late; the URL must still contain it, so
  // the request has to wait for it.
  world.idfaDelay = 0.3;
  world.answer = World::Answer{0.1, false, true, 200, "{}"};
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 6));
  ASSERT_EQ(world.requestedUrls.size(), 1u);
  const std::string& url = world.requestedUrls[0];
  const std::string head =
      "https://cfg.example/config/testkey?version=1.2.3&device_id=idfv%201%262&idfa=ad%20id%2F1&_=";
  // Fatal, since the conversion below throws when no number follows the expected head.
  ASSERT_EQ(url.substr(0, head.size()), head);
  const long long breaker = std::stoll(url.substr(head.size()));
  // Both bounds have nine digits, so the last value has the same length in every request.
  EXPECT_GE(breaker, 100000000);
  EXPECT_LE(breaker, 899999999);
}

// One row of the table below; the name also becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct BadAnswer {
  const char* name;
  World::Answer answer;
};
// Test lists show the case by its name.
void PrintTo(const BadAnswer& c, std::ostream* os) { *os << c.name; }

class ConfigSourceTest : public SdkTest, public ::testing::WithParamInterface<BadAnswer> {};

// None of these may stop the start-up, replace the configuration or reach the cache.
TEST_P(ConfigSourceTest, BadNetworkAnswerKeepsLocalConfigurationAndIsNotCached) {
  settings.configBase = "https://cfg.example/config/";
  world.answer = GetParam().answer;
  Start();
  // Seven seconds leave room for the late answer, which is given up only at the five-second
  // deadline.
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 7));
  EXPECT_EQ(ConfigSources(world), std::vector<std::string>{"embedded"});
  EXPECT_EQ(world.files.count(CachePath()), 0u);
  EXPECT_EQ(Zarvek::remoteConfig().ads_places.size(), 1u);  // still the embedded one
}

// Each row fails for a different reason. ServerError has a well-formed body, so only its status of
// 500 rules it out, and TooLate would be acceptable had it arrived in time.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConfigSourceTest,
    ::testing::Values(BadAnswer{"ErrorPage", {0.2, false, true, 200, "<html>Bad gateway</html>"}},
                      BadAnswer{"TruncatedJson", {0.2, false, true, 200, R"({"ads_places":[{"place":"p")"}},
                      BadAnswer{"ServerError", {0.2, false, true, 500, R"({"ads_places":[]})"}},
                      BadAnswer{"Empty", {0.2, false, true, 200, ""}},
                      BadAnswer{"Refused", {0.2, false, false, 0, ""}},
                      BadAnswer{"TooLate", {0.2, true, true, 200, "{}"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SdkTest, NoAnswerWithinFiveSecondsMovesOnTwoStepsLater) {
  settings.configBase = "https://cfg.example/config/";
  // The first flag holds the answer back for good, so the delay of 0 has no effect and the request
  // ends only by being cancelled.
  world.answer = World::Answer{0, true, true, 200, ""};
  Start();
  // Waits for the configuration step alone, which ends before the whole SDK is ready; the
  // difference is measured below.
  ASSERT_TRUE(RunUntil([] { return sdk::RemoteConfigManager::Get().initialized; }, 10));
  const double finished = engine::Time::State().unscaledTime;
  EXPECT_NEAR(finished, 5.0, 0.15);
  EXPECT_EQ(world.cancelled, 1);
  EXPECT_FALSE(Zarvek::isInitialized());
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  EXPECT_LE(engine::Time::State().unscaledTime - finished, 0.25);
}

TEST_F(SdkTest, CorruptCacheCountsAsAbsent) {
  // A readable cache would win over the embedded configuration, so seeing "embedded" shows that
  // this one was rejected.
  world.files[CachePath()] = R"({"ads_places":[)";
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  EXPECT_EQ(ConfigSources(world), std::vector<std::string>{"embedded"});
}

TEST_F(SdkTest, NoEmbeddedConfigurationStillStartsWithDefaults) {
  // Removes the embedded configuration; with no cache and no endpoint either, only the defaults
  // built into the types remain.
  world.resources.clear();
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  EXPECT_TRUE(ConfigSources(world).empty());
  EXPECT_EQ(Zarvek::gameConfig().rate_us_android_delay, 3);
  EXPECT_FALSE(Zarvek::remoteConfig().ads_settings.has_value());
  RunSeconds(3);  // the advertising core copes without ad settings
  EXPECT_FALSE(Zarvek::showInterstitial("p"));
}

TEST_F(SdkTest, SecondInitIsIgnoredWithItsLogLine) {
  Start();
  // Capturing starts after the first init, so the line found below can only come from the second.
  engine::BeginLogCapture();
  sdk::ZarvekConfig other = Config();
  // A different key makes it visible if the second call replaced the stored configuration.
  other.appKey = "otherkey";
  Zarvek::init(other);
  const std::string log = engine::EndLogCapture();
  EXPECT_NE(log.find("Zarvek init was started earlier."), std::string::npos);
  EXPECT_EQ(Zarvek::config().appKey, "testkey");
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  // Four entries are one pass through the states; a restarted sequence would add more.
  EXPECT_EQ(engine::trace::CapturedEvents("sdk_state").size(), 4u);
}

TEST_F(SdkTest, SdkObjectIsMadeOnceAndSurvivesSceneLoads) {
  // Releases the current engine before Launch sets up the next one, on which this test calls init
  // itself.
  engine_ = nullptr;
  Launch();
  engine_->scenes().Register("Main", [](engine::Scene&) {});
  Zarvek::init(Config());
  Zarvek::init(Config());
  engine_->scenes().Load("Main");
  // Loading is only requested by Load; the frames run here carry it out.
  RunSeconds(0.5);
  engine_->scenes().Load("Main");
  RunSeconds(0.5);
  int count = 0;
  for (const auto& object : engine_->scene().objects()) count += object->name == "[Zarvek]";
  EXPECT_EQ(count, 1);
  ASSERT_NE(Zarvek::instance(), nullptr);
  EXPECT_TRUE(Zarvek::isInitialized());
}

// Early reports are dropped, not queued: both must still be missing after start-up has finished.
TEST_F(SdkTest, ReportsBeforeDeviceInformationIsCompleteAreDropped) {
  world.idfaDelay = 1.0;  // the advertising identifier answers after 1 s
  Start();
  Zarvek::trackEvent("too_early");
  RunSeconds(0.5);
  EXPECT_EQ(Zarvek::initState(), Zarvek::InitState::Platform);
  Zarvek::trackEvent("still_too_early");
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 2));
  Zarvek::trackEvent("in_time");
  const auto names = world.EventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "too_early"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "still_too_early"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "in_time"), 1);
  EXPECT_EQ(world.Named("in_time")[0]->idfa, "ad id/1");
  // The local configuration's report waits for the device information instead of being lost.
  EXPECT_EQ(ConfigSources(world), std::vector<std::string>{"embedded"});
}

TEST_F(SdkTest, InstallationIdIsKeptAcrossLaunches) {
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  // Would become the identifier if the second launch asked for a new one; the stored one has to
  // win.
  world.newId = "another";
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  EXPECT_EQ(Zarvek::runtimeInfo()->idfv, "idfv 1&2");
}

TEST_F(SdkTest, CrashReportsOfEarlierRunsAreSentAndRemoved) {
  world.crashes = {{"a", "SIGSEGV\n#0 main"}, {"b", "SIGABRT"}};
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  const auto reports = world.Named("crash_report");
  ASSERT_EQ(reports.size(), 2u);
  // The line break in the text must survive, and the reports keep the order of the crashes.
  EXPECT_EQ(reports[0]->extra, "SIGSEGV\n#0 main");
  EXPECT_EQ(reports[1]->extra, "SIGABRT");
  EXPECT_TRUE(world.crashes.empty());
}

TEST_F(SdkTest, FrameRateIsReportedEveryTwentySeconds) {
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  // Just past one period of twenty seconds and far from a second, so exactly one report is due.
  RunSeconds(20.05);
  ASSERT_EQ(world.Named("fps").size(), 1u);
  EXPECT_EQ(world.Named("fps")[0]->param1, 59);  // the measuring frame itself is counted next time
  EXPECT_EQ(world.fpsDesignEvents, std::vector<int>{60});
}

}  // namespace
}  // namespace sdktest
