// The rate-us popup: the panel and then the stars grow in, the close button after the configured
// delay; a star lights the stars up to it and enables the rate button; four or five stars open the
// game's store page and close the popup half a second later, fewer close it at once. Closing the
// popup early leaves nothing of it running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "boot/ZarvekConfigAccess.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "ui/AndroidRateController.h"

namespace game::testing {
namespace {

class RateUs : public MenuFixture {
 protected:
  void Open() {
    LoadStage();
    ui().ShowRateUs();
  }
  AndroidRateController& Popup() { return *Find("RateUs").GetComponent<AndroidRateController>(); }
  engine::Button& Star(int index) { return ButtonOf("RateUs/Panel/Stars/Star" + std::to_string(index)); }
  engine::Button& RateButton() { return ButtonOf("RateUs/Panel/RateButton"); }
  float CloseButtonScale() { return Find("RateUs/Panel/CloseButton").transform().localScale().x; }
  /// One letter a star: * lit, . unlit, ? neither or both.
  std::string LitStars() {
    std::string lit;
    for (int i = 1; i <= 5; ++i) {
      const std::string star = "RateUs/Panel/Stars/Star" + std::to_string(i);
      const bool on = Shown(star + "/On"), off = Shown(star + "/Off");
      lit += on != off ? (on ? '*' : '.') : '?';
    }
    return lit;
  }
  bool RateLooksEnabled() {
    return Shown("RateUs/Panel/RateButton/On") && !Shown("RateUs/Panel/RateButton/Off");
  }
  std::vector<std::string> StoreVisits() {
    std::vector<std::string> visits;
    for (const auto& e : engine::trace::CapturedEvents("open_url")) visits.push_back(e["url"]);
    return visits;
  }
};

struct StarsCase {
  const char* name;
  std::vector<int> stars;  // pressed in this order before the rate button
  const char* lit;
  bool toStore;
  bool closesAtOnce, closesAfterHalfASecond;
};
void PrintTo(const StarsCase& c, std::ostream* os) { *os << c.name; }

class Stars : public RateUs, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(Stars, TheRateButtonSendsFourOrFiveToTheStore) {
  const StarsCase& c = GetParam();
  Open();
  engine.RunFrames(80);
  EXPECT_EQ(Popup().selectedStars, 1);  // preset to the first star, nothing lit
  EXPECT_FALSE(RateLooksEnabled());
  for (int star : c.stars) Star(star).Click();
  EXPECT_EQ(LitStars(), c.lit);
  EXPECT_EQ(RateLooksEnabled(), !c.stars.empty());
  RateButton().Click();
  const std::string storePage = "market://details?id=" + engine::Platform::ApplicationId();
  EXPECT_EQ(StoreVisits(), c.toStore ? std::vector<std::string>{storePage} : std::vector<std::string>{});
  EXPECT_EQ(AndroidRateController::StoreLink(), storePage);
  EXPECT_EQ(Shown("RateUs"), !c.closesAtOnce);
  engine.RunFrames(29);
  EXPECT_EQ(Shown("RateUs"), !c.closesAtOnce) << "before half a second";
  engine.RunFrames(2);
  EXPECT_EQ(Shown("RateUs"), !c.closesAtOnce && !c.closesAfterHalfASecond) << "after half a second";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stars,
    ::testing::Values(StarsCase{"RateBeforeAnyStarDoesNothing", {}, ".....", false, false, false},
                      StarsCase{"One", {1}, "*....", false, true, false},
                      StarsCase{"Three", {3}, "***..", false, true, false},
                      StarsCase{"Four", {4}, "****.", true, false, true},
                      StarsCase{"Five", {5}, "*****", true, false, true},
                      StarsCase{"FiveThenThree", {5, 3}, "***..", false, true, false},
                      StarsCase{"TwoThenFour", {2, 4}, "****.", true, false, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RateUs, ThePanelThenTheStarsGrowInOneAfterAnother) {
  Open();
  engine::Transform& panel = Find("RateUs/Panel").transform();
  auto star = [&](int i) {
    return Find("RateUs/Panel/Stars/Star" + std::to_string(i)).transform().localScale().x;
  };
  EXPECT_EQ(star(1), 0);
  engine.RunFrames(31);  // the panel is in, at 1.2; the first star has begun
  EXPECT_NEAR(panel.localScale().x, 1.2f, 1e-3f);
  EXPECT_GT(star(1), 0);
  EXPECT_EQ(star(5), 0);  // 0.2 s behind the first
  engine.RunFrames(12);
  EXPECT_GT(star(5), 0);
  engine.RunFrames(30);  // 1.2 s after opening: every star in place
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(star(i), 0.9f, 1e-3f) << i;
}

TEST_F(RateUs, ASecondOpeningDoublesTheStarListenersWithTheSameResult) {
  Open();
  ui().ShowRateUs();
  engine.RunFrames(80);
  Star(4).Click();
  EXPECT_EQ(Popup().selectedStars, 4);
  EXPECT_EQ(LitStars(), "****.");
  EXPECT_EQ(engine::trace::CapturedEvents("button").size(), 1u);  // one press, two listeners
}

struct CloseDelayCase {
  const char* name;
  const char* gameSettings;
  int delay;
};
void PrintTo(const CloseDelayCase& c, std::ostream* os) { *os << c.name; }

class CloseDelay : public RateUs, public ::testing::WithParamInterface<CloseDelayCase> {};

TEST_P(CloseDelay, TheCloseButtonGrowsInAfterTheConfiguredDelay) {
  if (GetParam().gameSettings) UseGameSettings(GetParam().gameSettings);
  ASSERT_EQ(boot::ZarvekConfigAccess::GetAndroidRatePopupCloseDelay(), GetParam().delay);
  Open();
  const int frames = GetParam().delay * 60;
  if (frames > 2) {
    engine.RunFrames(frames - 2);
    EXPECT_EQ(CloseButtonScale(), 0);
  }
  engine.RunFrames(4);
  EXPECT_GT(CloseButtonScale(), 0);
  engine.RunFrames(30);
  EXPECT_NEAR(CloseButtonScale(), 1, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseDelay,
    ::testing::Values(CloseDelayCase{"DefaultThreeSeconds", nullptr, 3},
                      CloseDelayCase{"ZeroWithThePanel", R"({"rate_us_android_delay":0})", 0},
                      CloseDelayCase{"AboveAHundredIsAHundred", R"({"rate_us_android_delay":900})", 100}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Closed one second in, with the close delay, the stars' pop-in and the panel still running: by
// the close button's listener or by a rating of fewer than four stars.
TEST_F(RateUs, ClosedEarlyItLeavesNothingRunningBehind) {
  for (bool byRating : {false, true}) {
    Open();
    engine.RunFrames(40);
    const int running = engine::Tweens::ActiveCount();
    if (byRating) {
      Star(2).Click();
      RateButton().Click();
    } else {
      ui().HideRateUs();
    }
    EXPECT_FALSE(Shown("RateUs"));
    EXPECT_LT(engine::Tweens::ActiveCount(), running);
    engine.RunFrames(300);
    EXPECT_EQ(CloseButtonScale(), 0) << "its delayed grow never ran";
    // Opened again, it starts over: the full delay from the new opening.
    ui().ShowRateUs();
    engine.RunFrames(170);
    EXPECT_EQ(CloseButtonScale(), 0);
    engine.RunFrames(20);
    EXPECT_GT(CloseButtonScale(), 0);
  }
}

// The popup's tweens and delayed calls go with its scene, whatever state it was left in: the next
// stage runs exactly what a stage that never opened it runs.
TEST_F(RateUs, NothingOfItOutlivesTheScene) {
  const struct {
    const char* name;
    bool open, closeFirst;
    std::vector<int> stars;  // 5 then rate: the half-second close is pending at the reload
  } cases[] = {{"NeverOpened", false, false, {}},
               {"OpenAtTheReload", true, false, {}},
               {"ClosedBeforeTheReload", true, true, {}},
               {"StorePending", true, false, {5}}};
  int baseline = -1;
  for (const auto& c : cases) {
    LoadStage();
    if (c.open) ui().ShowRateUs();
    engine.RunFrames(40);
    for (int star : c.stars) Star(star).Click();
    if (!c.stars.empty()) RateButton().Click();
    if (c.closeFirst) ui().HideRateUs();
    generator().RestartStage();
    FadeToNextStage();
    const size_t popupEvents = engine::trace::CapturedEvents("menu").size();
    engine.RunFrames(400);  // past every delay of the old popup
    EXPECT_FALSE(Shown("RateUs")) << c.name;
    EXPECT_EQ(engine::trace::CapturedEvents("menu").size(), popupEvents) << c.name;
    if (baseline < 0) baseline = engine::Tweens::ActiveCount();
    EXPECT_EQ(engine::Tweens::ActiveCount(), baseline) << c.name;
  }
}

// At the rate-us moment (the second stage of the first level) the popup opens on the finish menu,
// won or lost, and the way on from it asks for no interstitial.
TEST_F(RateUs, AtTheRateUsMomentThePopupTakesTheInterstitialsPlace) {
  const struct {
    int level, stage;
    bool won;
    bool popup;
  } cases[] = {
      {0, 1, true, true}, {0, 1, false, true}, {0, 0, true, false}, {0, 2, true, false}, {1, 1, true, false}};
  for (const auto& c : cases) {
    Var::SetCurrentLevel(c.level);
    roster().currentStage = c.stage;
    ads.interstitials.clear();
    LoadStage();
    EndStage(c.won);
    EXPECT_EQ(Shown("RateUs"), c.popup) << c.level << "/" << c.stage;
    if (!c.won) continue;
    ButtonOf("NextRaceButton").Click();
    EXPECT_EQ(ads.interstitials.size(), c.popup ? 0u : 1u) << c.level << "/" << c.stage;
    FadeToNextStage();
    roster().botList.clear();
  }
}

}  // namespace
}  // namespace game::testing
