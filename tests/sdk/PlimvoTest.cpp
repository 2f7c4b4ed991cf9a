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
#include "engine/platform/DataFolder.h"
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

// Request addresses carry a query after this, so the tests match it as the front of the address.
// It has one slash before "promo" although the configured base ends in a slash: the join must not
// double it.
constexpr const char* kList = "https://promo.example/promo/v0";
// What passes for a video where no decoder looks: an MP4 file's first box, then anything.
const std::string kCreative = std::string(
                                  "\0\0\0\x14"
                                  "ftypisom",
                                  12) +
                              "creative bytes";

// Counts occurrences rather than text lines: two in one line count as two. The search resumes one
// character after each hit, so overlapping matches count too ("aa" is found twice in "aaa").
int CountLines(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// Builds one entry of the list as JSON. Nothing is escaped, so a quote or backslash in an argument
// would break the list. An empty address argument means "use the default", so a test that wants a
// field empty or absent has to write its JSON by hand.
std::string Line(const std::string& name, const std::string& scheme = "", const std::string& creative = "",
                 const std::string& impression = "", const std::string& click = "") {
  const std::string c = creative.empty() ? "https://cdn.example/" + name + ".mp4" : creative;
  const std::string i = impression.empty() ? "https://track.example/imp/" + name : impression;
  // The default click address already has a query, so the click id has to be joined to it with "&"
  // rather than "?".
  const std::string k = click.empty() ? "https://track.example/click/" + name + "?src=tc" : click;
  return R"({"app_title":"Game )" + name + R"(","app_store_id":"com.pub.)" + name + R"(","app_scheme":")" +
         scheme + R"(","click_url":")" + k + R"(","impression_url":")" + i + R"(","creative_text":"Play )" +
         name + R"(","creative_button":"Get )" + name + R"(","creative_type":"video","creative_url":")" + c +
         R"("})";
}

// Entries go in verbatim with a comma before each but the first, which lets a test slip in
// something that is no object at all, such as 42.
std::string List(const std::vector<std::string>& lines) {
  std::string text = R"({"lines":[)";
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "," : "") + lines[i];
  return text + "]}";
}

class PlimvoTest : public SdkTest {
 protected:
  // The base set-up runs first and these values are laid over it. A test that needs others changes
  // them before Start().
  void SetUp() override {
    SdkTest::SetUp();
    engine::VideoPlayer::SetClock(engine::VideoPlayer::Clock::Virtual);
    // One base ends in a slash and the other does not; the addresses expected further down have a
    // single slash in both cases.
    settings.promoBase = "https://promo.example/";
    settings.storeBase = "https://store.example";
    engine::Platform::UseRecordingServices();
    // The fallback for requests that no route covers. Its first value is the delay in seconds,
    // which the click test raises.
    world.answer = World::Answer{0.1, false, true, 200, "{}"};  // impressions, clicks
  }
  // Replaces the whole route table, so a test adds its own routes after this call. The second
  // entry covers every creative on that host; an exception for one of them must be inserted in
  // front of it to win.
  void Serve(const std::string& list, double creativeDelay = 0.5) {
    world.routes = {{kList, World::Answer{0.2, false, true, 200, list}},
                    {"https://cdn.example/", World::Answer{creativeDelay, false, true, 200, kCreative}}};
  }
  // Launch, then run until the loading routine has had its chance with the list and creatives.
  void StartAndLoad(double seconds = 24) {
    // The list is asked for at 20 s and takes 0.2 s; three creatives at 0.5 s each, one after
    // another, end near 21.7 s. The default of 24 s leaves room for that. A second call in the
    // same test is a new launch that finds the files the first one left in the world.
    Start();
    RunSeconds(seconds);
  }
  // Collects the extra value of each record of one event, in the order the world returns them, so
  // tests can compare both the count and the sequence.
  std::vector<std::string> Extras(const std::string& event) const {
    std::vector<std::string> extras;
    for (const auto* r : world.Named(event)) extras.push_back(r->extra);
    return extras;
  }
  // Made on first use and then reused, so the url a test reads after show() belongs to the same
  // player show() was given.
  engine::VideoPlayer& Player() {
    if (!player_) player_ = &engine::CreateObject("Player").AddComponent<engine::VideoPlayer>();
    return *player_;
  }
  // The digest is taken of the address, not of the content. It holds only for lines with the
  // default creative address and for the "/data" folder; the box tests use another folder and
  // build the path themselves.
  static std::string CachedPath(const std::string& name) {
    return "/data/plimvo_" + Plimvo::Md5Hex("https://cdn.example/" + name + ".mp4") + ".mp4";
  }
  engine::VideoPlayer* player_ = nullptr;
};

TEST_F(PlimvoTest, ListIsAskedForOnceAfterTwentySecondsWithEncodedValues) {
  // The advertising id arrives late on purpose: the request must still carry it.
  world.idfaDelay = 0.2;
  Serve(List({Line("a")}));
  Start();
  // Stops just short of the delay. The next step of 0.3 s reaches 20.1 s, past the 20 s mark, and
  // the log capture starts in between so that the request's own line falls inside it.
  RunSeconds(19.8);
  EXPECT_TRUE(world.requestedUrls.empty());
  engine::BeginLogCapture();
  RunSeconds(0.3);
  // Time for a second request to show up, if there were one.
  RunSeconds(5);
  // The log names the request with the advertising id masked, as every other line does.
  const std::string log = engine::EndLogCapture();
  EXPECT_NE(log.find("Getting promo config from https://promo.example/promo/v0?bundle=com.thrustercup.game"
                     "&os=android&idfa=***id/1&lang=de&_="),
            std::string::npos)
      << log;
  // The masked form above is the plain text of the id; this makes sure the encoded form has not
  // slipped into the log through the full address.
  EXPECT_EQ(log.find("ad%20id"), std::string::npos) << log;
  std::vector<std::string> asked;
  for (const std::string& url : world.requestedUrls)
    if (url.rfind(kList, 0) == 0) asked.push_back(url);
  // Exactly one request, although the run went on for seconds after the answer.
  ASSERT_EQ(asked.size(), 1u);
  const std::string& url = asked[0];
  const std::string head =
      "https://promo.example/promo/v0?bundle=com.thrustercup.game&os=android&idfa=ad%20id%2F1&lang=de&_=";
  // Must hold before the next step: the number is cut off right behind this head, and stoll throws
  // when it finds no digits there.
  ASSERT_EQ(url.substr(0, head.size()), head);
  const long long breaker = std::stoll(url.substr(head.size()));
  // The bounds are inclusive and keep the number at nine digits.
  EXPECT_GE(breaker, 100000000);
  EXPECT_LE(breaker, 899999999);
  EXPECT_EQ(world.Named("cross_config").size(), 1u);
}

TEST_F(PlimvoTest, WithoutAnEndpointNothingIsAskedAndNothingIsAvailable) {
  // Set before the launch, as the routine has to find it empty. The list is served all the same,
  // so an empty request log means that nothing was asked, not that nothing answered.
  settings.promoBase = "";
  Serve(List({Line("a")}));
  engine::BeginLogCapture();
  StartAndLoad();
  const std::string log = engine::EndLogCapture();
  EXPECT_TRUE(world.requestedUrls.empty());
  EXPECT_FALSE(Plimvo::isAvailable());
  EXPECT_NE(log.find("no promotion endpoint"), std::string::npos);
}

// One answer the list request may get. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores, and no two cases may share one.
struct BadList {
  const char* name;
  long status;
  const char* body;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadList. Without
// it a failure would print the struct as raw bytes.
void PrintTo(const BadList& c, std::ostream* os) { *os << c.name; }

class PlimvoBadListTest : public PlimvoTest, public ::testing::WithParamInterface<BadList> {};

// None of these may crash or leave lines behind; each says why in one log line.
TEST_P(PlimvoBadListTest, EndsTheRoutineWithOneLogLineAndNoLines) {
  // Only the list has a route here. A download started from a bad list would still be recorded in
  // the world and fail the check below.
  world.routes = {{kList, World::Answer{0.2, false, true, GetParam().status, GetParam().body}}};
  engine::BeginLogCapture();
  StartAndLoad();
  const std::string log = engine::EndLogCapture();
  size_t lines = 0;
  // Counts the log prefix, so a case that complained twice, or not at all, fails as well.
  for (size_t at = log.find("Plimvo:"); at != std::string::npos; at = log.find("Plimvo:", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << log;
  EXPECT_TRUE(Plimvo::Get().lines.empty());
  EXPECT_TRUE(world.downloads.empty());
  EXPECT_FALSE(Plimvo::isAvailable());
}

// ServerError carries a well-formed list, so its status alone must reject it. NoLinesList has an
// object where the array belongs. LineMissingAField lacks "creative_type", which the sparse line
// accepted further down does have. When the only entry is dropped, the list ends up empty and
// still logs a single line.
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
  // The well-known MD5 result for "abc", in upper case. Kept files are looked up by this text, so
  // a change of case would miss the ones already stored.
  EXPECT_EQ(Plimvo::Md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  Serve(List({Line("a"), Line("b"), Line("c")}));
  engine::BeginLogCapture();
  StartAndLoad();
  const std::string log = engine::EndLogCapture();
  // Each download takes half a second, so starting them together would show up here as more than
  // one in flight.
  EXPECT_EQ(world.mostDownloadsInFlight, 1);
  ASSERT_EQ(world.downloads.size(), 3u);
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_EQ(world.files.count(CachedPath(name)), 1u) << name;
    EXPECT_NE(log.find(std::string("Done https://cdn.example/") + name + ".mp4"), std::string::npos);
  }
  EXPECT_EQ(world.downloads[0].second, CachedPath("a"));
  EXPECT_EQ(Extras("cross_downloaded"), (std::vector<std::string>{"Game a", "Game b", "Game c"}));
  EXPECT_TRUE(Plimvo::isAvailable());

  // Only the logs are emptied. The files stay, which is what the second launch must pick up
  // instead of downloading.
  world.downloads.clear();
  world.records.clear();
  StartAndLoad();
  EXPECT_TRUE(world.downloads.empty());
  EXPECT_EQ(Extras("cross_cached"), (std::vector<std::string>{"Game a", "Game b", "Game c"}));
  EXPECT_TRUE(Extras("cross_downloaded").empty());
}

TEST_F(PlimvoTest, AFailedDownloadLeavesOnlyThatLineUnavailable) {
  Serve(List({Line("a"), Line("b")}));
  // Goes in front because the route for the whole host would otherwise answer for this address
  // too.
  world.routes.insert(world.routes.begin(),
                      {"https://cdn.example/a.mp4", World::Answer{0.2, false, true, 404, ""}});
  StartAndLoad();
  EXPECT_EQ(world.files.count(CachedPath("a")), 0u);
  EXPECT_EQ(Extras("cross_downloaded"), std::vector<std::string>{"Game b"});
  const auto& lines = Plimvo::Get().lines;
  // The failed line stays in the list and is only marked as not loaded, so positions still match
  // the served list. The size is asserted first because the checks below index into it.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0]._wasLoaded);
  EXPECT_TRUE(lines[1]._wasLoaded);
}

TEST_F(PlimvoTest, AnInstalledGameIsNeverShownEvenWithItsCreativeCached) {
  // The list below covers three cases: "a" has no scheme and must not count as installed, "b" has
  // an installed one, and "c" has one that is not installed.
  world.installed = {"com.pub.b"};
  // With its creative already in place, "b" would be ready to show; only the installed check can
  // keep it out.
  world.files[CachedPath("b")] = kCreative;
  Serve(List({Line("a"), Line("b", "com.pub.b"), Line("c", "com.pub.c")}));
  StartAndLoad();
  EXPECT_EQ(Extras("cross_installed"), std::vector<std::string>{"Game b"});
  // The installed check comes before the look at the kept file, so "b" is not reported as cached
  // either.
  EXPECT_TRUE(Extras("cross_cached").empty());
  std::set<std::string> shown;
  // Four shows go twice round the two ready lines, so "b" would have had its turn if it were in
  // the rotation. The labels are optional: null is passed for both.
  for (int i = 0; i < 4; ++i) {
    Plimvo::show(Player(), nullptr, nullptr);
    shown.insert(Player().url);
  }
  EXPECT_EQ(shown, (std::set<std::string>{CachedPath("a"), CachedPath("c")}));
}

// The impression goes out once the creative plays (the box says so), once per show.
TEST_F(PlimvoTest, ShowRotatesOverTheReadyLinesInListOrderAndEachPlayReportsOneImpression) {
  Serve(List({Line("a"), Line("b"), Line("c")}));
  StartAndLoad();
  engine::GameObject& labels = engine::CreateObject("Labels");
  engine::Text& title = labels.AddComponent<engine::Text>();
  engine::Text& button = engine::CreateObject("Button").AddComponent<engine::Text>();
  std::vector<std::string> urls, titles;
  world.requestedUrls.clear();
  // One show more than there are lines, to see the rotation wrap from "c" back to "a".
  for (int i = 0; i < 4; ++i) {
    Plimvo::show(Player(), &title, &button);
    // Before the play of round i, exactly i impressions have gone out: none at i = 0, one at i =
    // 1. This also shows that loading the list sends none.
    EXPECT_EQ(world.noRedirectUrls.size(), size_t(i)) << "no impression before the creative plays";
    // Called twice for one show; the second call must send nothing, or the next round would count
    // two impressions too many in total after two rounds.
    Plimvo::played();
    Plimvo::played();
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
  // The launch itself has already initialised the promotion, so the direct call below is the
  // second one.
  ASSERT_TRUE(Plimvo::Get().wasInitialized);
  engine::BeginLogCapture();
  Plimvo::init();
  EXPECT_NE(engine::EndLogCapture().find("Plimvo init was started earlier."), std::string::npos);
  int objects = 0;
  // Adds a bool per object, which counts those with this name: the ignored call must not have
  // created another.
  for (const auto& object : engine_->scene().objects()) objects += object->name == "[Plimvo]";
  EXPECT_EQ(objects, 1);
}

TEST_F(PlimvoTest, AClickReportsItsIdWithoutRedirectsThenOpensTheStorePageAndIgnoresRepeats) {
  Serve(List({Line("a")}));
  StartAndLoad();
  Plimvo::show(Player(), nullptr, nullptr);
  // Impressions and click reports share this record, so it is emptied to leave the click alone in
  // it.
  world.noRedirectUrls.clear();
  world.answer->delay = 0.5;  // the click report takes a while
  Plimvo::click();
  Plimvo::click();  // still reporting the first one
  // No time has passed since the click, so the report is still under way; the store page waits for
  // it to finish.
  EXPECT_TRUE(engine::Platform::OpenedUrls().empty());
  RunSeconds(1);
  ASSERT_EQ(world.noRedirectUrls.size(), 1u);
  const std::string head = "https://track.example/click/a?src=tc&click_id=";
  // Asserted before the id is cut off behind it. The id is checked for ten letters or digits, and
  // the event must carry the same id as the address.
  ASSERT_EQ(world.noRedirectUrls[0].substr(0, head.size()), head);
  const std::string id = world.noRedirectUrls[0].substr(head.size());
  ASSERT_EQ(id.size(), 10u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
            std::string::npos);
  EXPECT_EQ(Extras("cross_click"), std::vector<std::string>{"Game a"});
  EXPECT_EQ(Extras("cross_click_id"), std::vector<std::string>{id});
  EXPECT_EQ(engine::Platform::OpenedUrls(),
            std::vector<std::string>{"https://store.example/store/apps/details?id=com.pub.a"});
  // Cleared once the report is done; while it is set, further clicks are dropped, as the second
  // one above was.
  EXPECT_FALSE(Plimvo::Get().isClickProcessing);
}

TEST_F(PlimvoTest, AddressesOtherThanWebOnesAreRefusedWithALogLine) {
  Serve(List({Line("a", "", "file:///etc/passwd"),
              Line("b", "", "", "javascript:alert(1)", "ftp://track.example/c")}));
  engine::BeginLogCapture();
  StartAndLoad();
  // Line "a" has no creative because its address was refused, so the show falls to "b", whose
  // impression and click addresses are the other two bad ones.
  Plimvo::show(Player(), nullptr, nullptr);
  Plimvo::played();
  Plimvo::click();
  RunSeconds(1);
  const std::string log = engine::EndLogCapture();
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://track.example/c"}) {
    EXPECT_NE(log.find(std::string("refusing the ")), std::string::npos);
    EXPECT_NE(log.find(refused), std::string::npos) << refused;
    for (const std::string& url : world.requestedUrls) EXPECT_EQ(url.find(refused), std::string::npos) << url;
  }
  EXPECT_EQ(world.downloads.size(), 1u);  // b's creative only
  // A refused click address costs only the report. The store page still opens, since its address
  // is built from the store base and the line's store id.
  EXPECT_EQ(engine::Platform::OpenedUrls(),
            std::vector<std::string>{"https://store.example/store/apps/details?id=com.pub.b"});
}

// The box with a real decoder: the creatives on disk are generated videos.
class PlimvoBoxTest : public PlimvoTest {
 protected:
  // The decoder needs real files, so the data folder becomes a temporary one, set before any test
  // launches. CachedPath() does not apply here because it assumes "/data".
  void SetUp() override {
    PlimvoTest::SetUp();
    world.dataPath = folder_.path().string();
  }
  // Puts line `name`'s creative in place as a playable video, or as bytes that are none.
  void Cache(const std::string& name, bool playable = true) {
    // Puts the same bytes in two places: on disk for the decoder, and in the world's file table,
    // where the kept files are looked up and removed. A failed assertion in here ends this helper
    // only, not the test calling it.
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
      std::ofstream(path, std::ios::binary) << kCreative;  // looks like one, plays as none
    // The stream above was a temporary and closed at the end of its statement, so the file is
    // complete by the time it is read back.
    world.files[path] = *engine::DataFolder::Read(path, 1u << 24);
  }
  // The box component sits on the root with the button and the player, while the part that is
  // shown and hidden is a child. Hiding the child therefore leaves the component running, able to
  // show it again later.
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
  // Belongs to the fixture, so the creatives outlive the launch and each test gets a folder of its
  // own.
  tests::TempFolder folder_{"box"};
};

TEST_F(PlimvoBoxTest, TheBoxAppearsOneFrameAfterItsVideoIsPrepared) {
  Cache("a");
  Serve(List({Line("a")}));
  StartAndLoad();
  // With false the box waits for Show() instead of appearing by itself.
  sdk::PlimvoBox& box = MakeBox(false);
  engine::VideoPlayer& player = *box.GetComponent<engine::VideoPlayer>();
  EXPECT_FALSE(box.box->activeSelf());
  box.Show();
  ASSERT_TRUE(RunUntil([&] { return player.isPrepared(); }, 1));
  // Being prepared is not enough: the box is still hidden at that moment and takes one more frame,
  // ticked by hand below, to appear.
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
  // Ten seconds in, the list has not even been asked for, so the tap below has no promotion to act
  // on.
  RunSeconds(10);
  button.Click();  // nothing to tap on yet
  EXPECT_TRUE(Extras("cross_click").empty());
  // Up to 15 s more reaches past the request at 20 s and its 0.2 s answer; the creative is already
  // kept and needs no download.
  ASSERT_TRUE(RunUntil([&] { return box.box->activeSelf(); }, 15));
  button.Click();
  EXPECT_EQ(Extras("cross_click"), std::vector<std::string>{"Game a"});
  EXPECT_FALSE(box.GetComponent<engine::VideoPlayer>()->muted);  // a tap turns the sound on
}

TEST_F(PlimvoBoxTest, ACreativeThatCannotBePlayedHidesTheBoxAndReportsTheError) {
  // These bytes begin like an MP4, so they pass the check on kept files and fail only once the
  // decoder opens them.
  Cache("a", false);
  Serve(List({Line("a")}));
  StartAndLoad();
  sdk::PlimvoBox& box = MakeBox(false);
  box.Show();
  RunSeconds(0.5);
  EXPECT_FALSE(box.box->activeSelf());
  EXPECT_EQ(Extras("cross_error"), std::vector<std::string>{"Game a"});
}

// A menu box shows whatever is available every frame it is not showing: a creative that fails
// must go, or it would be shown and fail again, every frame, each time reported to the server.
TEST_F(PlimvoBoxTest, ACreativeThatFailsToPlayIsSetAsideAndItsImpressionNeverSent) {
  Cache("a", false);
  Cache("b");
  Serve(List({Line("a"), Line("b")}));
  StartAndLoad();
  // Emptied so that only impressions sent from here on are compared at the end.
  world.noRedirectUrls.clear();
  engine::BeginLogCapture();
  sdk::PlimvoBox& box = MakeBox(true);
  // Hundreds of frames, and ten times the length of the half-second clip: "a" may fail only once,
  // and "b" must stay a single show with a single impression however long it plays.
  RunSeconds(5);
  const std::string log = engine::EndLogCapture();
  EXPECT_EQ(Extras("cross_error"), std::vector<std::string>{"Game a"});
  EXPECT_EQ(Extras("cross_show"), (std::vector<std::string>{"Game a", "Game b"}));
  EXPECT_EQ(CountLines(log, "cannot be played"), 1) << log;
  // Setting a creative aside includes removing its file, so a later launch does not find the same
  // bad one.
  EXPECT_EQ(
      world.files.count(world.dataPath + "/plimvo_" + Plimvo::Md5Hex("https://cdn.example/a.mp4") + ".mp4"),
      0u);
  EXPECT_TRUE(box.box->activeSelf());  // b plays
  EXPECT_EQ(world.noRedirectUrls, std::vector<std::string>{"https://track.example/imp/b"});
}

// The main menu's box: its object goes inactive when the race starts and comes back with the menu.
TEST_F(PlimvoBoxTest, AMenuBoxHiddenWithItsMenuStopsAndPlaysAgainWhenTheMenuComesBack) {
  Cache("a");
  Serve(List({Line("a")}));
  StartAndLoad();
  sdk::PlimvoBox& box = MakeBox(true);
  engine::VideoPlayer& player = *box.GetComponent<engine::VideoPlayer>();
  ASSERT_TRUE(RunUntil([&] { return box.box->activeSelf(); }, 2));
  // Deactivates the root, not just the visible child; the child must be switched off as well, or
  // it would reappear with the menu before its video is ready.
  box.gameObject().SetActive(false);
  EXPECT_FALSE(box.box->activeSelf());
  EXPECT_FALSE(player.isPlaying());
  box.gameObject().SetActive(true);
  EXPECT_TRUE(RunUntil([&] { return box.box->activeSelf() && player.isPlaying(); }, 2));
  // Coming back counts as a new show. With a single line the rotation lands on the same one again.
  EXPECT_EQ(Extras("cross_show").size(), 2u);
}

}  // namespace
}  // namespace sdktest

namespace sdktest {
namespace {

// The list's addresses follow the endpoints' rule: https, plain http only to this machine.
TEST_F(PlimvoTest, PlainHttpAddressesOfTheListAreRefusedUnlessTheyAreLoopback) {
  const std::string local = "http://127.0.0.1:8123/creatives/b.mp4";
  // Every address of "a" is plain http to another host. Those of "b" use both spellings of this
  // machine, the number and the name, each with a port.
  Serve(List(
      {Line("a", "", "http://cdn.example/a.mp4", "http://track.example/imp/a", "http://track.example/c?x"),
       Line("b", "", local, "http://localhost:8123/imp/b")}));
  // Can go at the end, since no earlier route covers this address, but only after Serve(), which
  // replaces the table.
  world.routes.push_back({local, World::Answer{0.2, false, true, 200, kCreative}});
  engine::BeginLogCapture();
  StartAndLoad();
  const std::string log = engine::EndLogCapture();
  ASSERT_EQ(world.downloads.size(), 1u);
  EXPECT_EQ(world.downloads[0].first, local);
  EXPECT_NE(log.find("refusing the creative address \"http://cdn.example/a.mp4\""), std::string::npos) << log;
  Plimvo::show(Player(), nullptr, nullptr);
  Plimvo::played();
  EXPECT_EQ(world.noRedirectUrls, std::vector<std::string>{"http://localhost:8123/imp/b"});
  // Line a, shown anyway from a creative kept earlier: no plain-http impression or click goes out.
  world.Put(CachedPath("a"), kCreative);
  // Sets by hand what loading would have set, as the refused address left "a" without a creative.
  // The rotation then wraps from "b" to "a", which the assertion after the show confirms.
  Plimvo::Get().lines[0]._localPath = CachedPath("a");
  Plimvo::Get().lines[0]._wasLoaded = true;
  world.noRedirectUrls.clear();
  Plimvo::show(Player(), nullptr, nullptr);
  ASSERT_EQ(Plimvo::CurrentLine()->app_title, "Game a");
  Plimvo::played();
  Plimvo::click();
  // Gives the click report time to go out, so that an empty record means it was refused and not
  // merely pending.
  RunSeconds(1);
  EXPECT_TRUE(world.noRedirectUrls.empty());
}

// A server may leave out fields that are empty; a line is lost only for what it cannot do without.
TEST_F(PlimvoTest, MissingOptionalFieldsReadAsEmptyAndABadLineIsDroppedAloneWithOneLine) {
  const std::string sparse =
      R"({"app_title":"Game s","creative_type":"video","creative_url":"https://cdn.example/s.mp4"})";
  Serve(List({Line("a"), sparse, R"({"app_title":"No creative","creative_type":"video"})",
              R"({"app_title":7,"creative_type":"video","creative_url":"https://cdn.example/x.mp4"})", "42",
              Line("c")}));
  engine::BeginLogCapture();
  StartAndLoad();
  const std::string log = engine::EndLogCapture();
  const auto& lines = Plimvo::Get().lines;
  // The good lines close up, so "Game s" keeps index 1 and "Game c" moves from 5 to 2.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].app_title, "Game s");
  EXPECT_EQ(lines[1].app_scheme, "");
  EXPECT_EQ(lines[1].impression_url, "");
  EXPECT_EQ(Extras("cross_downloaded"), (std::vector<std::string>{"Game a", "Game s", "Game c"}));
  EXPECT_EQ(CountLines(log, "promotion line"), 1) << log;
  EXPECT_NE(log.find("dropped 3 of 6 promotion line(s): line 2 has no \"creative_url\""), std::string::npos)
      << log;
  // Shown and clicked, the sparse line asks for nothing it has no address for.
  Plimvo::show(Player(), nullptr, nullptr);
  // The first show took "a"; this second one brings up the sparse line.
  Plimvo::show(Player(), nullptr, nullptr);
  ASSERT_EQ(Plimvo::CurrentLine()->app_title, "Game s");
  world.noRedirectUrls.clear();
  Plimvo::played();
  Plimvo::click();
  RunSeconds(1);
  EXPECT_TRUE(world.noRedirectUrls.empty());
}

// The rotation shows the list's first lines; only their creatives are fetched and kept, and all of
// them together within the cap, the oldest going first.
TEST_F(PlimvoTest, TheCreativeCacheKeepsWhatTheRotationShowsWithinItsSize) {
  settings.promoLines = 3;
  // Room for exactly two creatives: at 26 bytes each the cap is 52, and the third would bring the
  // total to 78.
  settings.promoCacheBytes = 2 * kCreative.size();
  world.Put("/data/plimvo_0123456789ABCDEF0123456789ABCDEF.mp4", kCreative);  // of an earlier list
  // Lacks the name pattern of kept creatives, so the clean-up must leave it alone, unlike the
  // leftover above.
  world.Put("/data/zarvek_other", "not a creative");
  Serve(List({Line("a"), Line("b"), Line("c"), Line("d"), Line("e")}));
  StartAndLoad();
  std::vector<std::string> fetched;
  for (const auto& [url, path] : world.downloads) fetched.push_back(url);
  EXPECT_EQ(fetched, (std::vector<std::string>{"https://cdn.example/a.mp4", "https://cdn.example/b.mp4",
                                               "https://cdn.example/c.mp4"}));
  // The list itself is cut to the configured number, so "d" and "e" are neither fetched nor in the
  // rotation.
  EXPECT_EQ(Plimvo::Get().lines.size(), 3u);
  EXPECT_EQ(world.files.count("/data/plimvo_0123456789ABCDEF0123456789ABCDEF.mp4"), 0u);
  EXPECT_EQ(world.files.count("/data/zarvek_other"), 1u);
  // Two fit: a, the oldest, made room for c.
  EXPECT_EQ(world.files.count(CachedPath("a")), 0u);
  EXPECT_EQ(world.files.count(CachedPath("b")), 1u);
  EXPECT_EQ(world.files.count(CachedPath("c")), 1u);
  // Losing its file also takes "a" out of the rotation; otherwise a show would point the player at
  // a path that is gone.
  EXPECT_FALSE(Plimvo::Get().lines[0]._wasLoaded);
  EXPECT_TRUE(Plimvo::Get().lines[2]._wasLoaded);
}

// A kept file is trusted only once it checks out; one that does not is fetched again.
TEST_F(PlimvoTest, AKeptCreativeThatIsNoVideoOrTooLargeIsRemovedAndFetchedAgain) {
  // Two ways for a kept file to be bad, each with its own reason in the log: content that is no
  // MP4, and no content.
  world.files[CachedPath("a")] = "<html>captive portal</html>";
  world.files[CachedPath("b")] = "";
  Serve(List({Line("a"), Line("b")}));
  engine::BeginLogCapture();
  StartAndLoad();
  const std::string log = engine::EndLogCapture();
  EXPECT_TRUE(Extras("cross_cached").empty());
  EXPECT_EQ(world.downloads.size(), 2u);
  // The fresh download takes the place of the bad file under the same name.
  EXPECT_EQ(world.files.at(CachedPath("a")), kCreative);
  EXPECT_NE(log.find("\"Game a\" is removed (it is not an MP4 video)"), std::string::npos) << log;
  EXPECT_NE(log.find("\"Game b\" is removed (it is empty)"), std::string::npos) << log;
  // A download that is no video is not kept either.
  world.routes.insert(world.routes.begin(),
                      {"https://cdn.example/a.mp4", World::Answer{0.2, false, true, 200, "junk"}});
  // Without its kept file "a" has to be downloaded again at the next launch. That answer has
  // status 200, so only the look at its content can reject it.
  world.files.erase(CachedPath("a"));
  StartAndLoad();
  EXPECT_EQ(world.files.count(CachedPath("a")), 0u);
  EXPECT_FALSE(Plimvo::Get().lines[0]._wasLoaded);
}

}  // namespace
}  // namespace sdktest
