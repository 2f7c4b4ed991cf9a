// The cross-promotion: the list request after its delay, answers it must survive, creatives kept
// under their digest names one download at a time, installed games, rotation, impressions, clicks,
// and the promotion box that plays a real video.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "Plimvo.h"
#include "SdkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/TestVideo.h"
#include "engine/video/VideoPlayer.h"
#include "sdk/PlimvoBox.h"
#include "support/TempFolder.h"

using sdk::Plimvo;

namespace sdktest {
namespace {

constexpr const char* kList = "https://promo.example/promo/v0";

std::string Line(const std::string& name, const std::string& scheme = "", const std::string& creative = "",
                 const std::string& impression = "", const std::string& click = "") {
  const std::string c = creative.empty() ? "https://cdn.example/" + name + ".mp4" : creative;
  const std::string i = impression.empty() ? "https://track.example/imp/" + name : impression;
  const std::string k = click.empty() ? "https://track.example/click/" + name + "?src=tc" : click;
  return R"({"app_title":"Game )" + name + R"(","app_store_id":"com.pub.)" + name + R"(","app_scheme":")" +
         scheme + R"(","click_url":")" + k + R"(","impression_url":")" + i + R"(","creative_text":"Play )" +
         name + R"(","creative_button":"Get )" + name + R"(","creative_type":"video","creative_url":")" + c +
         R"("})";
}

std::string List(const std::vector<std::string>& lines) {
  std::string text = R"({"lines":[)";
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "," : "") + lines[i];
  return text + "]}";
}

class PlimvoTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::VideoPlayer::SetClock(engine::VideoPlayer::Clock::Virtual);
    settings.promoBase = "https://promo.example/";
    settings.storeBase = "https://store.example";
    engine::Platform::UseRecordingServices();
    world.answer = World::Answer{0.1, false, true, 200, "{}"};  // impressions, clicks
  }
  void Serve(const std::string& list, double creativeDelay = 0.5) {
    world.routes = {
        {kList, World::Answer{0.2, false, true, 200, list}},
        {"https://cdn.example/", World::Answer{creativeDelay, false, true, 200, "creative bytes"}}};
  }
  // Launch, then run until the loading routine has had its chance with the list and creatives.
  void StartAndLoad(double seconds = 24) {
    Start();
    RunSeconds(seconds);
  }
  std::vector<std::string> Extras(const std::string& event) const {
    std::vector<std::string> extras;
    for (const auto* r : world.Named(event)) extras.push_back(r->extra);
    return extras;
  }
  engine::VideoPlayer& Player() {
    if (!player_) player_ = &engine::CreateObject("Player").AddComponent<engine::VideoPlayer>();
    return *player_;
  }
  static std::string CachedPath(const std::string& name) {
    return "/data/plimvo_" + Plimvo::Md5Hex("https://cdn.example/" + name + ".mp4") + ".mp4";
  }
  engine::VideoPlayer* player_ = nullptr;
};

TEST_F(PlimvoTest, ListIsAskedForOnceAfterTwentySecondsWithEncodedValues) {
  world.idfaDelay = 0.2;
  Serve(List({Line("a")}));
  Start();
  RunSeconds(19.8);
  EXPECT_TRUE(world.requestedUrls.empty());
  RunSeconds(0.3);
  RunSeconds(5);
  std::vector<std::string> asked;
  for (const std::string& url : world.requestedUrls)
    if (url.rfind(kList, 0) == 0) asked.push_back(url);
  ASSERT_EQ(asked.size(), 1u);
  const std::string& url = asked[0];
  const std::string head =
      "https://promo.example/promo/v0?bundle=com.thrustercup.game&os=android&idfa=ad%20id%2F1&lang=de&_=";
  ASSERT_EQ(url.substr(0, head.size()), head);
  const long long breaker = std::stoll(url.substr(head.size()));
  EXPECT_GE(breaker, 100000000);
  EXPECT_LE(breaker, 899999999);
  EXPECT_EQ(world.Named("cross_config").size(), 1u);
}

TEST_F(PlimvoTest, WithoutAnEndpointNothingIsAskedAndNothingIsAvailable) {
  settings.promoBase = "";
  Serve(List({Line("a")}));
  engine::BeginLogCapture();
  StartAndLoad();
  const std::string log = engine::EndLogCapture();
  EXPECT_TRUE(world.requestedUrls.empty());
  EXPECT_FALSE(Plimvo::isAvailable());
  EXPECT_NE(log.find("no promotion endpoint"), std::string::npos);
}

struct BadList {
  const char* name;
  long status;
  const char* body;
};
void PrintTo(const BadList& c, std::ostream* os) { *os << c.name; }

class PlimvoBadListTest : public PlimvoTest, public ::testing::WithParamInterface<BadList> {};

// None of these may crash or leave lines behind; each says why in one log line.
TEST_P(PlimvoBadListTest, EndsTheRoutineWithOneLogLineAndNoLines) {
  world.routes = {{kList, World::Answer{0.2, false, true, GetParam().status, GetParam().body}}};
  engine::BeginLogCapture();
  StartAndLoad();
  const std::string log = engine::EndLogCapture();
  size_t lines = 0;
  for (size_t at = log.find("Plimvo:"); at != std::string::npos; at = log.find("Plimvo:", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << log;
  EXPECT_TRUE(Plimvo::Get().lines.empty());
  EXPECT_TRUE(world.downloads.empty());
  EXPECT_FALSE(Plimvo::isAvailable());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PlimvoBadListTest,
    ::testing::Values(
        BadList{"ServerError", 500, R"({"lines":[]})"}, BadList{"HtmlPage", 200, "<html>oops</html>"},
        BadList{"Truncated", 200, R"({"lines":[{"app_title":"A")"},
        BadList{"NoLinesList", 200, R"({"lines":{"a":1}})"},
        BadList{"LineMissingAField", 200,
                R"({"lines":[{"app_title":"A","creative_url":"https://cdn.example/a.mp4"}]})"},
        BadList{
            "FieldOfTheWrongType", 200,
            R"({"lines":[{"app_title":1,"app_store_id":"","app_scheme":"","click_url":"","impression_url":"","creative_text":"","creative_button":"","creative_type":"video","creative_url":""}]})"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlimvoTest, CreativesAreDownloadedOneAtATimeUnderTheirDigestNameAndReusedNextRun) {
  EXPECT_EQ(Plimvo::Md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  Serve(List({Line("a"), Line("b"), Line("c")}));
  engine::BeginLogCapture();
  StartAndLoad();
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(world.mostDownloadsInFlight, 1);
  ASSERT_EQ(world.downloads.size(), 3u);
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_EQ(world.files.count(CachedPath(name)), 1u) << name;
    EXPECT_NE(log.find(std::string("Done https://cdn.example/") + name + ".mp4"), std::string::npos);
  }
  EXPECT_EQ(world.downloads[0].second, CachedPath("a"));
  EXPECT_EQ(Extras("cross_downloaded"), (std::vector<std::string>{"Game a", "Game b", "Game c"}));
  EXPECT_TRUE(Plimvo::isAvailable());

  world.downloads.clear();
  world.records.clear();
  StartAndLoad();
  EXPECT_TRUE(world.downloads.empty());
  EXPECT_EQ(Extras("cross_cached"), (std::vector<std::string>{"Game a", "Game b", "Game c"}));
  EXPECT_TRUE(Extras("cross_downloaded").empty());
}

TEST_F(PlimvoTest, AFailedDownloadLeavesOnlyThatLineUnavailable) {
  Serve(List({Line("a"), Line("b")}));
  world.routes.insert(world.routes.begin(),
                      {"https://cdn.example/a.mp4", World::Answer{0.2, false, true, 404, ""}});
  StartAndLoad();
  EXPECT_EQ(world.files.count(CachedPath("a")), 0u);
  EXPECT_EQ(Extras("cross_downloaded"), std::vector<std::string>{"Game b"});
  const auto& lines = Plimvo::Get().lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0]._wasLoaded);
  EXPECT_TRUE(lines[1]._wasLoaded);
}

TEST_F(PlimvoTest, AnInstalledGameIsNeverShownEvenWithItsCreativeCached) {
  world.installed = {"com.pub.b"};
  world.files[CachedPath("b")] = "cached earlier";
  Serve(List({Line("a"), Line("b", "com.pub.b"), Line("c", "com.pub.c")}));
  StartAndLoad();
  EXPECT_EQ(Extras("cross_installed"), std::vector<std::string>{"Game b"});
  EXPECT_TRUE(Extras("cross_cached").empty());
  std::set<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    Plimvo::show(Player(), nullptr, nullptr);
    shown.insert(Player().url);
  }
  EXPECT_EQ(shown, (std::set<std::string>{CachedPath("a"), CachedPath("c")}));
}

TEST_F(PlimvoTest, ShowRotatesOverTheReadyLinesInListOrderAndReportsEachImpression) {
  Serve(List({Line("a"), Line("b"), Line("c")}));
  StartAndLoad();
  engine::GameObject& labels = engine::CreateObject("Labels");
  engine::Text& title = labels.AddComponent<engine::Text>();
  engine::Text& button = engine::CreateObject("Button").AddComponent<engine::Text>();
  std::vector<std::string> urls, titles;
  world.requestedUrls.clear();
  for (int i = 0; i < 4; ++i) {
    Plimvo::show(Player(), &title, &button);
    urls.push_back(Player().url);
    titles.push_back(title.text + "/" + button.text);
  }
  EXPECT_EQ(urls,
            (std::vector<std::string>{CachedPath("a"), CachedPath("b"), CachedPath("c"), CachedPath("a")}));
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Play a/Get a", "Play b/Get b", "Play c/Get c", "Play a/Get a"}));
  EXPECT_EQ(Extras("cross_show"), (std::vector<std::string>{"Game a", "Game b", "Game c", "Game a"}));
  EXPECT_EQ(world.noRedirectUrls,
            (std::vector<std::string>{"https://track.example/imp/a", "https://track.example/imp/b",
                                      "https://track.example/imp/c", "https://track.example/imp/a"}));
}

TEST_F(PlimvoTest, ASecondInitIsIgnoredWithItsLogLine) {
  Start();
  RunSeconds(0.5);
  ASSERT_TRUE(Plimvo::Get().wasInitialized);
  engine::BeginLogCapture();
  Plimvo::init();
  EXPECT_NE(engine::EndLogCapture().find("Plimvo init was started earlier."), std::string::npos);
  int objects = 0;
  for (const auto& object : engine_->scene().objects()) objects += object->name == "[Plimvo]";
  EXPECT_EQ(objects, 1);
}

TEST_F(PlimvoTest, AClickReportsItsIdWithoutRedirectsThenOpensTheStorePageAndIgnoresRepeats) {
  Serve(List({Line("a")}));
  StartAndLoad();
  Plimvo::show(Player(), nullptr, nullptr);
  world.noRedirectUrls.clear();
  world.answer->delay = 0.5;  // the click report takes a while
  Plimvo::click();
  Plimvo::click();  // still reporting the first one
  EXPECT_TRUE(engine::Platform::OpenedUrls().empty());
  RunSeconds(1);
  ASSERT_EQ(world.noRedirectUrls.size(), 1u);
  const std::string head = "https://track.example/click/a?src=tc&click_id=";
  ASSERT_EQ(world.noRedirectUrls[0].substr(0, head.size()), head);
  const std::string id = world.noRedirectUrls[0].substr(head.size());
  ASSERT_EQ(id.size(), 10u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
            std::string::npos);
  EXPECT_EQ(Extras("cross_click"), std::vector<std::string>{"Game a"});
  EXPECT_EQ(Extras("cross_click_id"), std::vector<std::string>{id});
  EXPECT_EQ(engine::Platform::OpenedUrls(),
            std::vector<std::string>{"https://store.example/store/apps/details?id=com.pub.a"});
  EXPECT_FALSE(Plimvo::Get().isClickProcessing);
}

TEST_F(PlimvoTest, AddressesOtherThanWebOnesAreRefusedWithALogLine) {
  Serve(List({Line("a", "", "file:///etc/passwd"),
              Line("b", "", "", "javascript:alert(1)", "ftp://track.example/c")}));
  engine::BeginLogCapture();
  StartAndLoad();
  Plimvo::show(Player(), nullptr, nullptr);
  Plimvo::click();
  RunSeconds(1);
  const std::string log = engine::EndLogCapture();
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://track.example/c"}) {
    EXPECT_NE(log.find(std::string("refusing the ")), std::string::npos);
    EXPECT_NE(log.find(refused), std::string::npos) << refused;
    for (const std::string& url : world.requestedUrls) EXPECT_EQ(url.find(refused), std::string::npos) << url;
  }
  EXPECT_EQ(world.downloads.size(), 1u);  // b's creative only
  EXPECT_EQ(engine::Platform::OpenedUrls(),
            std::vector<std::string>{"https://store.example/store/apps/details?id=com.pub.b"});
}

// The box with a real decoder: the creatives on disk are generated videos.
class PlimvoBoxTest : public PlimvoTest {
 protected:
  void SetUp() override {
    PlimvoTest::SetUp();
    world.dataPath = folder_.path().string();
  }
  // Puts line `name`'s creative in place as a playable video, or as bytes that are none.
  void Cache(const std::string& name, bool playable = true) {
    const std::string path =
        world.dataPath + "/plimvo_" + Plimvo::Md5Hex("https://cdn.example/" + name + ".mp4") + ".mp4";
    engine::TestVideoShape shape;
    shape.width = 64;
    shape.height = 32;
    shape.seconds = 0.5;
    shape.sound = false;
    if (playable)
      ASSERT_TRUE(engine::TestVideo::Write(path, shape));
    else
      std::ofstream(path) << "not a video";
    world.files[path] = "on disk";
  }
  sdk::PlimvoBox& MakeBox(bool showWhenAvailable) {
    engine::GameObject& root = engine::CreateObject("Promo");
    engine::GameObject& shown = engine::CreateObject("Box", &root.transform());
    engine::RawImage& picture = shown.AddComponent<engine::RawImage>();
    engine::Text& title = engine::CreateObject("Title", &shown.transform()).AddComponent<engine::Text>();
    root.AddComponent<engine::Button>();
    root.AddComponent<engine::VideoPlayer>([&](engine::VideoPlayer& p) { p.targetImage = &picture; });
    return root.AddComponent<sdk::PlimvoBox>([&](sdk::PlimvoBox& b) {
      b.box = &shown;
      b.titleText = &title;
      b.showWhenAvailable = showWhenAvailable;
    });
  }
  tests::TempFolder folder_{"box"};
};

TEST_F(PlimvoBoxTest, TheBoxAppearsOneFrameAfterItsVideoIsPrepared) {
  Cache("a");
  Serve(List({Line("a")}));
  StartAndLoad();
  sdk::PlimvoBox& box = MakeBox(false);
  engine::VideoPlayer& player = *box.GetComponent<engine::VideoPlayer>();
  EXPECT_FALSE(box.box->activeSelf());
  box.Show();
  ASSERT_TRUE(RunUntil([&] { return player.isPrepared(); }, 1));
  EXPECT_FALSE(box.box->activeSelf());
  engine_->Tick(1.0 / 60);
  EXPECT_TRUE(box.box->activeSelf());
  EXPECT_EQ(box.titleText->text, "Play a");
  EXPECT_TRUE(player.muted);
  EXPECT_EQ(engine::trace::CapturedEvents("promo_box").size(), 1u);
  box.Hide();
  EXPECT_FALSE(box.box->activeSelf());
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(PlimvoBoxTest, AMenuBoxShowsItselfOnceAPromotionIsReadyAndATapClicksOnlyThen) {
  Cache("a");
  Serve(List({Line("a")}));
  Start();
  sdk::PlimvoBox& box = MakeBox(true);
  engine::Button& button = *box.GetComponent<engine::Button>();
  RunSeconds(10);
  button.Click();  // nothing to tap on yet
  EXPECT_TRUE(Extras("cross_click").empty());
  ASSERT_TRUE(RunUntil([&] { return box.box->activeSelf(); }, 15));
  button.Click();
  EXPECT_EQ(Extras("cross_click"), std::vector<std::string>{"Game a"});
  EXPECT_FALSE(box.GetComponent<engine::VideoPlayer>()->muted);  // a tap turns the sound on
}

TEST_F(PlimvoBoxTest, ACreativeThatCannotBePlayedHidesTheBoxAndReportsTheError) {
  Cache("a", false);
  Serve(List({Line("a")}));
  StartAndLoad();
  sdk::PlimvoBox& box = MakeBox(false);
  box.Show();
  RunSeconds(0.5);
  EXPECT_FALSE(box.box->activeSelf());
  EXPECT_EQ(Extras("cross_error"), std::vector<std::string>{"Game a"});
}

// The main menu's box: its object goes inactive when the race starts and comes back with the menu.
TEST_F(PlimvoBoxTest, AMenuBoxHiddenWithItsMenuStopsAndPlaysAgainWhenTheMenuComesBack) {
  Cache("a");
  Serve(List({Line("a")}));
  StartAndLoad();
  sdk::PlimvoBox& box = MakeBox(true);
  engine::VideoPlayer& player = *box.GetComponent<engine::VideoPlayer>();
  ASSERT_TRUE(RunUntil([&] { return box.box->activeSelf(); }, 2));
  box.gameObject().SetActive(false);
  EXPECT_FALSE(box.box->activeSelf());
  EXPECT_FALSE(player.isPlaying());
  box.gameObject().SetActive(true);
  EXPECT_TRUE(RunUntil([&] { return box.box->activeSelf() && player.isPlaying(); }, 2));
  EXPECT_EQ(Extras("cross_show").size(), 2u);
}

}  // namespace
}  // namespace sdktest
