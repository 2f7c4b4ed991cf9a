// The finish menu's result buttons and the retry offer: one result button per outcome, the retry
// through a rewarded advertisement or the level restart without one, the pop-in of the retry and
// no-thanks buttons, and every press acted on once: a double tap, taps on two buttons during the
// fade, a rewarded callback that comes twice or after the scene has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "boot/ZarvekConfigAccess.h"

namespace game::testing {
namespace {

constexpr const char* kStageCompleted = "ad_interstitial_stage_completed";
constexpr const char* kStageFailed = "ad_interstitial_stage_failed";
constexpr const char* kRetryPlace = "ad_rewarded_retry_round";

struct OutcomeCase {
  const char* name;
  int stage;
  bool won;
  const char* button;  // the one result button shown
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class Outcome : public MenuFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcome, ShowsExactlyOneResultButton) {
  roster().currentStage = GetParam().stage;
  LoadStage();
  EndStage(GetParam().won);
  const char* buttons[] = {"NextRaceButton", "NextTournamentButton", "RetryButton", "RetryNoAdButton"};
  for (const char* button : buttons)
    EXPECT_EQ(Shown(button), std::string(button) == GetParam().button) << button;
  EXPECT_EQ(ui().ActiveResultButton(), &Find(GetParam().button));
  // A lost stage asks for the failed-stage interstitial as the menu opens; a won one does not.
  EXPECT_EQ(ads.interstitials,
            GetParam().won ? std::vector<std::string>{} : std::vector<std::string>{kStageFailed});
}

INSTANTIATE_TEST_SUITE_P(Cases, Outcome,
                         ::testing::Values(OutcomeCase{"WonFirstStage", 0, true, "NextRaceButton"},
                                           OutcomeCase{"WonLastStage", 3, true, "NextTournamentButton"},
                                           OutcomeCase{"LostFirstStage", 0, false, "RetryNoAdButton"},
                                           // Only the first stage's retry goes without an advertisement.
                                           OutcomeCase{"LostSecondStage", 1, false, "RetryButton"},
                                           OutcomeCase{"LostLaterStage", 2, false, "RetryButton"},
                                           OutcomeCase{"LostLastStage", 3, false, "RetryButton"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Presses on the result buttons: the first one shown, then `second` (the same again, another, or
// none) in the same frame or during the fade that follows. Each is acted on once.
struct PressCase {
  const char* name;
  int stage;
  bool won;
  bool rewardedAvailable;
  const char* first;
  const char* second;
  bool secondDuringFade;  // a few frames later, while the screen fades
  int stageAfter, levelAfter;
  size_t eliminated;
  std::vector<std::string> interstitials;  // the menu's own request included
  size_t rewardedShown;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class Presses : public MenuFixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Presses, ActOnce) {
  const PressCase& c = GetParam();
  ads.rewardedAvailable = c.rewardedAvailable;
  roster().currentStage = c.stage;
  LoadStage();
  EndStage(c.won);
  engine.RunFrames(60);  // the retry button has grown in
  ButtonOf(c.first).Click();
  if (c.secondDuringFade) engine.RunFrames(5);
  ButtonOf(c.second).Click();
  for (auto& reward : ads.pendingRewards) reward(true);
  FadeToNextStage();
  EXPECT_EQ(Count("scene_change"), 1u);
  EXPECT_EQ(Count("eliminated"), c.eliminated);
  EXPECT_EQ(ads.interstitials, c.interstitials);
  EXPECT_EQ(ads.rewardedShown.size(), c.rewardedShown);
  EXPECT_EQ(roster().currentStage, c.stageAfter);
  EXPECT_EQ(controller().currentLevel, c.levelAfter);
  const auto built = engine::trace::CapturedEvents("stage_built");
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built.back()["stage"], c.stageAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Presses,
    ::testing::Values(
        PressCase{"NextRaceTwice",
                  0,
                  true,
                  false,
                  "NextRaceButton",
                  "NextRaceButton",
                  false,
                  1,
                  0,
                  1,
                  {kStageCompleted},
                  0},
        PressCase{"NextRaceTwiceAcrossTheFade",
                  0,
                  true,
                  false,
                  "NextRaceButton",
                  "NextRaceButton",
                  true,
                  1,
                  0,
                  1,
                  {kStageCompleted},
                  0},
        PressCase{"NextRaceThenNextTournament",
                  2,
                  true,
                  false,
                  "NextRaceButton",
                  "NextTournamentButton",
                  true,
                  3,
                  0,
                  1,
                  {kStageCompleted},
                  0},
        PressCase{"NextTournamentTwice",
                  3,
                  true,
                  false,
                  "NextTournamentButton",
                  "NextTournamentButton",
                  false,
                  0,
                  1,
                  0,
                  {kStageCompleted},
                  0},
        PressCase{"RetryWithoutAdTwice",
                  0,
                  false,
                  false,
                  "RetryNoAdButton",
                  "RetryNoAdButton",
                  true,
                  0,
                  0,
                  0,
                  {kStageFailed},
                  0},
        // No advertisement available: the retry falls back to the level restart, once.
        PressCase{"RetryWithoutAnAdThenNoThanks",
                  2,
                  false,
                  false,
                  "RetryButton",
                  "NoThanks",
                  true,
                  0,
                  0,
                  0,
                  {kStageFailed},
                  0},
        PressCase{
            "NoThanksThenRetry", 2, false, true, "NoThanks", "RetryButton", true, 0, 0, 0, {kStageFailed}, 0},
        // One advertisement for two presses; its reward replays the stage.
        PressCase{"RetryTwiceWithAnAd",
                  2,
                  false,
                  true,
                  "RetryButton",
                  "RetryButton",
                  false,
                  2,
                  0,
                  0,
                  {kStageFailed},
                  1},
        PressCase{"RetryWithAnAdThenNoThanks",
                  2,
                  false,
                  true,
                  "RetryButton",
                  "NoThanks",
                  false,
                  0,
                  0,
                  0,
                  {kStageFailed},
                  1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class RetryOffer : public MenuFixture {
 protected:
  // A lost stage 2 with the retry offer on screen.
  void LoseStage(bool rewardedAvailable) {
    ads.rewardedAvailable = rewardedAvailable;
    roster().currentStage = 2;
    LoadStage();
    EndStage(false);
  }
};

TEST_F(RetryOffer, AnAdClosedWithoutRewardLeavesTheOfferAndRetryAsksAgain) {
  LoseStage(true);
  engine.RunFrames(60);
  ButtonOf("RetryButton").Click();
  ASSERT_EQ(ads.pendingRewards.size(), 1u);
  ads.pendingRewards[0](false);
  engine.RunFrames(5);
  EXPECT_EQ(Count("scene_change"), 0u);
  EXPECT_TRUE(Shown("RetryButton"));
  ButtonOf("RetryButton").Click();
  ASSERT_EQ(ads.rewardedShown.size(), 2u);
  EXPECT_EQ(ads.rewardedShown[1], kRetryPlace);
  ads.pendingRewards[1](true);
  FadeToNextStage();
  EXPECT_EQ(Count("scene_change"), 1u);
  EXPECT_EQ(roster().currentStage, 2);  // the same stage, the same roster
  EXPECT_EQ(engine::trace::CapturedEvents("stage_built").back()["stage"], 2);
}

TEST_F(RetryOffer, ACallbackThatComesTwiceActsOnlyOnTheFirst) {
  const struct {
    bool first, second;
    size_t sceneChanges;
  } cases[] = {{false, true, 0}, {true, true, 1}, {true, false, 1}};
  for (const auto& c : cases) {
    LoseStage(true);
    engine.RunFrames(60);
    const size_t before = Count("scene_change");
    ads.pendingRewards.clear();
    ButtonOf("RetryButton").Click();
    ASSERT_EQ(ads.pendingRewards.size(), 1u);
    ads.pendingRewards[0](c.first);
    ads.pendingRewards[0](c.second);
    FadeToNextStage();
    EXPECT_EQ(Count("scene_change") - before, c.sceneChanges) << c.first << " then " << c.second;
  }
}

TEST_F(RetryOffer, ARewardAfterTheSceneHasGoneTouchesNothing) {
  LoseStage(true);
  engine.RunFrames(60);
  ButtonOf("RetryButton").Click();
  ASSERT_EQ(ads.pendingRewards.size(), 1u);
  // The scene changes underneath the advertisement (the level restarts), then the reward arrives.
  generator().RestartLevel();
  FadeToNextStage();
  ASSERT_EQ(Count("scene_change"), 1u);
  ads.pendingRewards[0](true);
  engine.RunFrames(200);
  EXPECT_EQ(Count("scene_change"), 1u);
  EXPECT_EQ(roster().currentStage, 0);
}

TEST_F(RetryOffer, ARewardDuringAnotherSceneChangesFadeStartsNoSecondOne) {
  LoseStage(true);
  engine.RunFrames(60);
  ButtonOf("RetryButton").Click();
  generator().RestartLevel();
  engine.RunFrames(3);
  ads.pendingRewards[0](true);
  FadeToNextStage();
  EXPECT_EQ(Count("scene_change"), 1u);
  EXPECT_EQ(roster().currentStage, 0);
}

struct PopInCase {
  const char* name;
  const char* gameSettings;
  float noThanksDelay;  // seconds, after the clamp
};
void PrintTo(const PopInCase& c, std::ostream* os) { *os << c.name; }

class RetryPopIn : public RetryOffer, public ::testing::WithParamInterface<PopInCase> {};

// The retry button grows from 0.5 s, the no-thanks button from the configured delay, each in 0.5 s.
TEST_P(RetryPopIn, TheButtonsGrowInAtTheirDelays) {
  if (GetParam().gameSettings) UseGameSettings(GetParam().gameSettings);
  ASSERT_EQ(boot::ZarvekConfigAccess::GetLevelRetryNoThanksDelay(), int(GetParam().noThanksDelay));
  LoseStage(false);
  engine::Transform& retry = Find("RetryButton").transform();
  engine::Transform& noThanks = Find("NoThanks").transform();
  float elapsed = 1.0f / 60;  // the frame that opened the menu
  auto runTo = [&](float seconds) {
    const int frames = int((seconds - elapsed) * 60 + 0.5f);
    engine.RunFrames(frames);
    elapsed += float(frames) / 60;
  };
  auto grown = [](engine::Transform& t) { return t.localScale().x; };
  const float d = GetParam().noThanksDelay;
  const float marks[] = {0.45f, 0.55f, 1.1f, d - 0.05f, d + 0.05f, d + 0.6f};
  std::vector<float> sorted(std::begin(marks), std::end(marks));
  std::sort(sorted.begin(), sorted.end());
  for (float mark : sorted) {
    if (mark < elapsed) continue;
    runTo(mark);
    const bool retryGrowing = mark > 0.5f, noThanksGrowing = mark > d;
    EXPECT_EQ(grown(retry) > 0, retryGrowing) << "retry at " << mark << " s";
    EXPECT_EQ(grown(noThanks) > 0, noThanksGrowing) << "no thanks at " << mark << " s";
    if (mark > 1.05f) {
      EXPECT_NEAR(grown(retry), 1, 1e-3f) << mark;
    }
    if (mark > d + 0.55f) {
      EXPECT_NEAR(grown(noThanks), 1, 1e-3f) << mark;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RetryPopIn,
    ::testing::Values(PopInCase{"DefaultThreeSeconds", nullptr, 3},
                      PopInCase{"ZeroBeforeTheRetryButton", R"({"level_retry_no_thanks_delay":0})", 0},
                      PopInCase{"SevenSeconds", R"({"level_retry_no_thanks_delay":7})", 7},
                      PopInCase{"ClampedToAHundred", R"({"level_retry_no_thanks_delay":250})", 100},
                      PopInCase{"NegativeIsZero", R"({"level_retry_no_thanks_delay":-4})", 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace game::testing
