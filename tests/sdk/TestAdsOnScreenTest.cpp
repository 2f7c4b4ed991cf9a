// What the test network puts on screen and what a person does with it: the banner strip, the
// interstitial's close button after its delay, the rewarded video closed before or after its
// countdown, and the game held still (its time scale saved and given back) while either shows.
#include "AdsManager.h"
#include "SdkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "mediation/TestAdOverlay.h"
#include "sdk/SdkHooks.h"

using sdk::AdsManager;
using sdk::Zarvek;

namespace sdktest {
namespace {

class TestAdsOnScreenTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::Screen::SetSize(540, 960, 1);
  }
  void TearDown() override {
    sdk::SdkHooks::SetSuspensionHandler(nullptr);
    engine::Input::Reset();
    SdkTest::TearDown();
  }
  // Placement "p" always shows; a person closes what is shown (nothing closes by itself).
  void StartAttended(double showTime = 3, double closeDelay = 1) {
    world.resources[CacheName()] = ConfigText(
        R"([{"place":"p","group":"g","status":"always","type":"interstitial"}])", R"([{"group":"g"}])");
    sdk::TestNetwork::Settings ads = Quick();
    ads.autoClose = false;
    ads.showTime = showTime;
    ads.closeDelay = closeDelay;
    Start(ads);
    ASSERT_TRUE(RunUntil(
        [] {
          return AdsManager::Get().initialized && AdsManager::Get().hasInterstitial() &&
                 AdsManager::Get().hasRewarded();
        },
        5));
  }
  engine::GameObject* Overlay(const std::string& path) const {
    engine::GameObject* root = network_->overlay().root();
    if (!root) return nullptr;
    engine::Transform* at = &root->transform();
    size_t from = 0;
    while (at && from <= path.size()) {
      const size_t slash = path.find('/', from);
      at = at->Find(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
      if (slash == std::string::npos) break;
      from = slash + 1;
    }
    return at ? &at->gameObject() : nullptr;
  }
  bool Visible(const std::string& path) const {
    engine::GameObject* object = Overlay(path);
    return object && object->activeInHierarchy();
  }
  void TapOn(const std::string& path) {
    engine::GameObject* object = Overlay(path);
    ASSERT_NE(object, nullptr) << path;
    const glm::vec2 at = object->GetComponent<engine::RectTransform>()->ScreenRect().center();
    engine::Input::PushPointerDown(at);
    engine_->Tick(1.0 / 60);
    engine::Input::PushPointerUp(at);
    engine_->Tick(1.0 / 60);
  }
};

TEST_F(TestAdsOnScreenTest, AnInterstitialStaysUntilItsCloseButtonAppearsAndIsPressed) {
  StartAttended(3, 1);
  engine::Time::SetTimeScale(0.5f);  // a slowed game gets its own scale back, not 1
  int closed = 0;
  float scaleInCallback = -1;
  ASSERT_TRUE(Zarvek::showInterstitial("p", [&] {
    ++closed;
    scaleInCallback = engine::Time::timeScale();
  }));
  engine_->Tick(1.0 / 60);
  ASSERT_TRUE(Visible("TestInterstitial"));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(Visible("TestInterstitial/Wait"));
  EXPECT_FALSE(Visible("TestInterstitial/Close"));
  const double gameTime = engine::Time::time();
  RunSeconds(1.1);
  EXPECT_DOUBLE_EQ(engine::Time::time(), gameTime);
  EXPECT_TRUE(Visible("TestInterstitial/Close"));
  EXPECT_FALSE(Visible("TestInterstitial/Wait"));
  RunSeconds(5);  // well past the show time: a person has not closed it
  EXPECT_EQ(closed, 0);
  TapOn("TestInterstitial/Close");
  EXPECT_EQ(closed, 1);
  EXPECT_FLOAT_EQ(scaleInCallback, 0.5f);
  EXPECT_FALSE(Visible("TestInterstitial"));
  EXPECT_EQ(engine::trace::CapturedEvents("sdk_suspend").size(), 2u);
}

struct CloseCase {
  const char* name;
  double closeAt;  // seconds after the video appeared
  bool rewarded;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class RewardedCloseTest : public TestAdsOnScreenTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(RewardedCloseTest, TheRewardComesOnlyWhenTheCountdownHasRunOut) {
  const CloseCase& c = GetParam();
  StartAttended(3, 1);
  std::vector<bool> answers;
  Zarvek::showRewarded("p", [&](bool rewarded) { answers.push_back(rewarded); });
  engine_->Tick(1.0 / 60);
  ASSERT_TRUE(Visible("TestRewarded"));
  RunSeconds(c.closeAt);
  TapOn("TestRewarded/Close");
  EXPECT_EQ(answers, std::vector<bool>{c.rewarded});
  EXPECT_FALSE(Visible("TestRewarded"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  RunSeconds(4);  // the countdown's end, had it still been on screen, changes nothing now
  EXPECT_EQ(answers.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedCloseTest,
                         ::testing::Values(CloseCase{"ClosedEarly", 1.5, false},
                                           CloseCase{"JustBeforeTheEnd", 2.9, false},
                                           CloseCase{"WatchedToTheEnd", 3.1, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TestAdsOnScreenTest, TheCloseButtonIsNotThereBeforeItsDelay) {
  StartAttended(3, 2);
  std::vector<bool> answers;
  Zarvek::showRewarded("p", [&](bool rewarded) { answers.push_back(rewarded); });
  RunSeconds(1);
  EXPECT_FALSE(Visible("TestRewarded/Close"));
  TapOn("TestRewarded/Close");  // where it will be: nothing there yet
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(Visible("TestRewarded"));
}

TEST_F(TestAdsOnScreenTest, TheApplicationsOwnHoldIsToldOnceEachWay) {
  std::vector<bool> calls;
  sdk::SdkHooks::SetSuspensionHandler([&](bool suspended) { calls.push_back(suspended); });
  StartAttended(3, 0);
  // Both kinds on screen at once hold once and let go once, when the last one goes.
  ASSERT_TRUE(Zarvek::showInterstitial("p", nullptr));
  Zarvek::showRewarded("p", nullptr);
  engine_->Tick(1.0 / 60);
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_EQ(engine::Time::timeScale(), 1) << "the handler holds the game, the SDK leaves the scale alone";
  TapOn("TestRewarded/Close");
  EXPECT_EQ(calls, std::vector<bool>{true});
  TapOn("TestInterstitial/Close");
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(TestAdsOnScreenTest, AShowThatFailsNeverHoldsTheGame) {
  world.resources[CacheName()] = ConfigText(
      R"([{"place":"p","group":"g","status":"always","type":"interstitial"}])", R"([{"group":"g"}])");
  sdk::TestNetwork::Settings ads = Quick();
  ads.showFails = true;
  Start(ads);
  ASSERT_TRUE(
      RunUntil([] { return AdsManager::Get().hasInterstitial() && AdsManager::Get().hasRewarded(); }, 5));
  Zarvek::showInterstitial("p", nullptr);
  Zarvek::showRewarded("p", nullptr);
  RunSeconds(0.5);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(engine::trace::CapturedEvents("sdk_suspend").empty());
}

TEST_F(TestAdsOnScreenTest, TheBannerStripShowsOnceLoadedAtItsSizeInPointsAndHides) {
  sdk::TestNetwork::Settings ads = Quick();
  ads.bannerHeight = 50;
  Launch(ads);
  engine::Screen::SetSize(1080, 1920, 2);  // a phone at twice the density
  sdk::TestNetwork& net = network();
  net.Initialize("x", sdk::MediationLogLevel::None);
  net.CreateBanner();
  net.ShowBanner();
  RunSeconds(0.1);
  EXPECT_FALSE(Visible("TestBanner")) << "not loaded yet";
  RunSeconds(0.5);
  ASSERT_TRUE(Visible("TestBanner"));
  const engine::UiRect strip = Overlay("TestBanner")->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_NEAR(strip.size.y, 100, 0.01);  // 50 points at 2 pixels a point
  EXPECT_NEAR(strip.size.x, 640, 0.01);
  EXPECT_NEAR(strip.max().y, 1920, 0.01);  // along the bottom edge
  EXPECT_NEAR(strip.center().x, 540, 0.01);
  net.HideBanner();
  EXPECT_FALSE(Visible("TestBanner"));
  engine::Screen::SetSize(540, 960, 1);
}

}  // namespace
}  // namespace sdktest
