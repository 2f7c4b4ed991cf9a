// What the configuration takes from the server and the cache: a document of the wrong shape never
// replaces a good one, a skipped cache says so, and only safe addresses are asked.
#include "Plimvo.h"
#include "RemoteConfigManager.h"
#include "SdkFixture.h"
#include "engine/core/Log.h"
#include "sdk/RemoteConfig.h"

using sdk::Zarvek;

namespace sdktest {
namespace {

// Counts occurrences rather than lines, so a needle found twice in one line adds 2. The search
// resumes one character after each hit, which also counts overlapping matches: "aa" in "aaa" gives
// 2.
int CountLines(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// Returns the extra text of each config_loaded record in the order the SDK tracked them. The list
// shows which sources were taken and in what sequence, so an unexpected source or a repeated load
// changes it.
std::vector<std::string> ConfigSources(const World& w) {
  std::vector<std::string> sources;
  for (const auto* r : w.Named("config_loaded")) sources.push_back(r->extra);
  return sources;
}

struct WrongTypes {
  const char* name;
  std::string body;
  const char* named;  // the key the log line names
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure;
// without it the parameter would be shown as raw bytes.
void PrintTo(const WrongTypes& c, std::ostream* os) { *os << c.name; }

class WrongTypedAnswerTest : public SdkTest, public ::testing::WithParamInterface<WrongTypes> {};

// The answer arrives after 0.2 seconds with working transport and status 200, so the only thing
// left to refuse is the content of its body.
TEST_P(WrongTypedAnswerTest, IsRejectedWholeAndTheCacheStays) {
  // Two places are listed on purpose: the embedded configuration from SetUp has one, so the size
  // check of 2 below tells the cached document from the embedded one.
  const std::string cache =
      ConfigText(R"([{"place":"p","group":"g","status":"skip"},{"place":"q","group":"g","status":"off"}])",
                 R"([{"group":"g"}])");
  world.files[CachePath()] = cache;
  // Must be set before Start, because Launch hands the settings to the SDK.
  settings.configBase = "https://cfg.example/config/";
  world.answer = World::Answer{0.2, false, true, 200, GetParam().body};
  // Capture begins before Start so that lines logged during initialization are counted too.
  engine::BeginLogCapture();
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 7));
  const std::string log = engine::EndLogCapture();
  // The whole text is compared, so even rewriting the same configuration in another layout would
  // fail here.
  EXPECT_EQ(world.files.at(CachePath()), cache);
  // A network document that was taken would add a second entry after "cached".
  EXPECT_EQ(ConfigSources(world), std::vector<std::string>{"cached"});
  EXPECT_EQ(Zarvek::remoteConfig().ads_places.size(), 2u);
  EXPECT_EQ(CountLines(log, "the network configuration is refused"), 1) << log;
  EXPECT_NE(log.find(GetParam().named), std::string::npos) << log;
}

// Each case pairs a body with the part of the log line that names the faulty key by its path, with
// list positions counted from zero. In ListItemNotAnObject the first place is well formed and the
// second is a string, so the line names ads_places[1] and the good first item does not save the
// document. The last lambda turns the case name into the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, WrongTypedAnswerTest,
    ::testing::Values(
        WrongTypes{"NumberAsString", R"({"ads_groups":[{"group":"g","skip_after_start":"60"}]})",
                   "ads_groups[0].skip_after_start is string, not a number"},
        WrongTypes{"ObjectForAList", R"({"ads_places":{"place":"p"}})", "ads_places is object, not a list"},
        WrongTypes{"ListItemNotAnObject", R"({"ads_places":[{"place":"p"},"q"]})", "ads_places[1] is string"},
        WrongTypes{"StringForAnObject", R"({"ads_settings":"none"})",
                   "ads_settings is string, not an object"},
        WrongTypes{"ListForGameSettings", R"({"game_settings":[1,2,3]})", "game_settings is array"},
        WrongTypes{"NumberForAText", R"({"game_messages":[{"code":"c","text_en":5}]})",
                   "game_messages[0].text_en is number"},
        WrongTypes{"BoolForANumber", R"({"runtime":{"segment":true}})", "runtime.segment is boolean"},
        // A server that answers an empty object or a document of another shape says nothing of
        // the game's configuration; it must not wipe the one in use.
        WrongTypes{"EmptyObject", "{}", "none of the configuration's keys"},
        WrongTypes{"NoKnownKey", R"({"adsPlaces":[],"settings":{}})", "none of the configuration's keys"}),
    [](const auto& c) { return std::string(c.param.name); });

// JSON allows white space before the document; a server that sends a newline first is not broken.
TEST_F(SdkTest, ANetworkAnswerWithLeadingWhiteSpaceIsTakenAndCached) {
  settings.configBase = "https://cfg.example/config/";
  // Four white space characters come before the opening brace. The delay of 9 is the value that
  // shows the network document reached gameConfig.
  const std::string body = " \r\n\t" + ConfigText("[]", "[]", "{}", R"({"level_retry_no_thanks_delay":9})");
  world.answer = World::Answer{0.2, false, true, 200, body};
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 7));
  // No cache file exists in this world, so the embedded configuration is loaded first and the
  // network one then takes over.
  EXPECT_EQ(ConfigSources(world), (std::vector<std::string>{"embedded", "network"}));
  EXPECT_EQ(Zarvek::gameConfig().level_retry_no_thanks_delay, 9);
  // The cache holds the body exactly as received, leading white space included, not text written
  // anew from the parsed values.
  EXPECT_EQ(world.files.at(CachePath()), body);
}

// Covers the lenient side of parsing: unknown keys such as future_rule and new_section are passed
// over, and a null counts as a missing value instead of a wrong type.
TEST(RemoteConfigParseTest, TakesWhatTheDocumentAllowsMissingNullFloatsAndUnknownKeys) {
  std::string why;
  const auto config = sdk::RemoteConfig::Parse(
      R"({"ads_groups":[{"group":"g","skip_after_start":12.7,"skip_period_limit":null,"future_rule":[1]}],)"
      R"("runtime":{"segment":3e12},"new_section":{"x":1},"ads_settings":null})",
      &why);
  ASSERT_TRUE(config) << why;
  // Stops the test here if the list is empty, since the next checks index its first item.
  ASSERT_EQ(config->ads_groups.size(), 1u);
  // The fraction is cut off, not rounded: 12.7 becomes 12.
  EXPECT_EQ(config->ads_groups[0].skip_after_start, 12);
  EXPECT_EQ(config->ads_groups[0].skip_period_limit, 0);
  // 3e12 does not fit in a 32-bit int, so it is held at the largest one instead of wrapping round.
  EXPECT_EQ(config->runtime.segment, 2147483647);
  EXPECT_FALSE(config->ads_settings);
  // An array, null, a string and an unfinished object all give no configuration. The reason
  // argument is left out here, so Parse must work without it.
  for (const char* text : {"[]", "null", "\"x\"", "{"}) EXPECT_FALSE(sdk::RemoteConfig::Parse(text)) << text;
}

struct BadCache {
  const char* name;
  std::string text;
  const char* said;
};
void PrintTo(const BadCache& c, std::ostream* os) { *os << c.name; }

class SkippedCacheTest : public SdkTest, public ::testing::WithParamInterface<BadCache> {};

// No configuration base is set, so a refused cache leaves only the embedded resource from SetUp as
// a source.
TEST_P(SkippedCacheTest, FallsBackToTheEmbeddedConfigurationWithOneLine) {
  world.files[CachePath()] = GetParam().text;
  engine::BeginLogCapture();
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(ConfigSources(world), std::vector<std::string>{"embedded"});
  EXPECT_EQ(CountLines(log, "the cached configuration"), 1) << log;
  EXPECT_NE(log.find(GetParam().said), std::string::npos) << log;
}

// Nuls, RandomBytes, Array and Null are refused for how the text starts; Array is valid JSON with
// a familiar key inside, but its outer value is a list. WrongTypes does start as an object, so it
// gets past that check and is refused for the type of ads_places. The Nuls text is built with an
// explicit length because a plain literal would end at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Caches, SkippedCacheTest,
    ::testing::Values(BadCache{"Empty", "", "it is empty"},
                      BadCache{"Nuls", std::string(64, '\0'), "does not start with"},
                      BadCache{"RandomBytes", "\x93\x11\xfe\x02zz", "does not start with"},
                      BadCache{"Array", R"([{"ads_places":[]}])", "does not start with"},
                      BadCache{"Null", "null", "does not start with"},
                      BadCache{"WrongTypes", R"({"ads_places":7})", "ads_places is number"}),
    [](const auto& c) { return std::string(c.param.name); });

struct Endpoint {
  const char* url;
  bool allowed;
};
void PrintTo(const Endpoint& c, std::ostream* os) { *os << c.url; }

class EndpointTest : public ::testing::TestWithParam<Endpoint> {};

TEST_P(EndpointTest, HttpsEverywhereHttpOnlyOnLoopback) {
  EXPECT_EQ(sdk::Utils::IsAllowedEndpoint(GetParam().url), GetParam().allowed) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, EndpointTest,
    ::testing::Values(
        Endpoint{"https://cfg.example/config/", true}, Endpoint{"HTTPS://cfg.example/config/", true},
        Endpoint{"http://127.0.0.1:8080/config/", true}, Endpoint{"http://localhost/config/", true},
        Endpoint{"http://LOCALHOST:1/", true}, Endpoint{"http://[::1]:9000/config/", true},
        Endpoint{"http://cfg.example/config/", false},
        Endpoint{"http://127.0.0.1.cfg.example/config/", false},
        Endpoint{"http://localhost.cfg.example/", false},
        Endpoint{"http://127.0.0.1@cfg.example/config/", false}, Endpoint{"http://10.0.0.1/config/", false},
        Endpoint{"ftp://127.0.0.1/", false}, Endpoint{"file:///etc/passwd", false},
        Endpoint{"cfg.example/config/", false}, Endpoint{"https:///config/", false}));

TEST_F(SdkTest, APlainHttpConfigurationBaseIsRefusedAtStartWithOneLine) {
  settings.configBase = "http://cfg.example/config/";
  // A ready answer is supplied so that a request, if one were sent, would be served normally; the
  // refusal has to come from the address alone.
  world.answer = World::Answer{0.1, false, true, 200, "{}"};
  engine::BeginLogCapture();
  Start();
  ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
  const std::string log = engine::EndLogCapture();
  // FakeHttp records an address the moment it is asked for, so an empty list proves that no
  // request was even started.
  EXPECT_TRUE(world.requestedUrls.empty());
  EXPECT_EQ(CountLines(log, "is refused (https only"), 1) << log;
}

TEST(PromotionBases, PlainHttpToAnotherHostIsRefusedWithOneLineAndLoopbackKept) {
  // This test does not use the SdkTest fixture, so it makes its own engine before handing the SDK
  // a platform without ports.
  engine::Engine engine;
  sdk::SdkSettings settings;
  settings.promoBase = "http://promo.example";
  settings.storeBase = "http://127.0.0.1:9000/";
  sdk::Zarvek::UsePlatform({}, settings);
  engine::BeginLogCapture();
  EXPECT_EQ(sdk::Plimvo::EndpointBase(), "");
  // The second call gives the same empty result but must not log again; the count of 1 below
  // covers both calls.
  EXPECT_EQ(sdk::Plimvo::EndpointBase(), "");
  // The trailing slash of the configured base is dropped.
  EXPECT_EQ(sdk::Plimvo::StoreBase(), "http://127.0.0.1:9000");
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(CountLines(log, "the promotion endpoint"), 1) << log;
}

}  // namespace
}  // namespace sdktest
