// Where the player stands in the tournament: the level text, the stage points before the race
// (survived, current, to come) and on the finish menu (survived, won or lost, to come), the stage
// indication that pops in with the countdown and fades at the race start, and the win or lose image
// with its title (the cup's on the last stage).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/RaceProgressBar.h"
#include "ui/RoundIndication.h"
#include "ui/WinRaceProgressBar.h"

namespace game::testing {
namespace {

// One letter a point: F full, C current, E empty, L lost, - inactive.
template <typename Bar>
std::string Picture(const Bar& bar, const std::vector<std::pair<char, glm::vec4>>& looks) {
  std::string picture;
  for (const auto& ref : bar.pointList) {
    if (!ref->activeSelf()) {
      picture += '-';
      continue;
    }
    const glm::vec4 color = ref->template GetComponent<engine::Image>()->color;
    char letter = '?';
    for (const auto& [name, look] : looks)
      if (look == color) letter = name;
    picture += letter;
  }
  return picture;
}

struct PointsCase {
  int stage;
  bool won;
  const char* before;  // the bar while the stage waits and runs
  const char* after;   // the finish menu's bar
};
void PrintTo(const PointsCase& c, std::ostream* os) {
  *os << "stage " << c.stage << (c.won ? " won" : " lost");
}

class PointBars : public MenuFixture {
 protected:
  RaceProgressBar& Bar() { return *Find("StagePoints").GetComponent<RaceProgressBar>(); }
  WinRaceProgressBar& WinBar() { return *Find("FinishTable/Points").GetComponent<WinRaceProgressBar>(); }
  std::string Before() {
    const RaceProgressBar& bar = Bar();
    return Picture(bar,
                   {{'F', bar.pointFullColor}, {'C', bar.pointCurrentColor}, {'E', bar.pointEmptyColor}});
  }
  std::string After() {
    const WinRaceProgressBar& bar = WinBar();
    return Picture(bar, {{'F', bar.pointFullColor}, {'L', bar.pointLostColor}, {'E', bar.pointEmptyColor}});
  }
};
class Points : public PointBars, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(Points, BeforeTheRaceAndOnTheFinishMenu) {
  roster().currentStage = GetParam().stage;
  LoadStage();  // four stages: the test straight four times
  ASSERT_EQ(generator().GetCurrentLevelTracks().size(), 4u);
  EXPECT_TRUE(Shown("StagePoints"));
  EXPECT_EQ(Before(), GetParam().before);
  EndStage(GetParam().won);
  EXPECT_FALSE(Shown("StagePoints"));
  EXPECT_EQ(After(), GetParam().after);
  EXPECT_EQ(TextOf("FinishTable/StageText"), "STAGE " + std::to_string(GetParam().stage + 1));
  EXPECT_EQ(Shown("FinishTable/Win"), GetParam().won);
  EXPECT_EQ(Shown("FinishTable/Lose"), !GetParam().won);
  if (GetParam().won) {  // the last stage's win is the cup's
    EXPECT_EQ(TextOf("FinishTable/Win/Title"), GetParam().stage == 3 ? "CUP WON!" : "STAGE CLEARED!");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Points,
    ::testing::Values(PointsCase{0, true, "CEEE", "FEEE"}, PointsCase{0, false, "CEEE", "LEEE"},
                      PointsCase{1, false, "FCEE", "FLEE"}, PointsCase{2, true, "FFCE", "FFFE"},
                      PointsCase{3, true, "FFFC", "FFFF"}, PointsCase{3, false, "FFFC", "FFFL"}));

TEST_F(PointBars, PointsBeyondTheLevelStayOff) {
  roster().currentStage = 1;
  LoadStage();
  for (auto* list : {&Bar().pointList, &WinBar().pointList}) {
    engine::GameObject& extra = engine::CreateObject("Point5", list->front()->transform().parent());
    extra.AddComponent<engine::Image>();
    list->emplace_back(&extra);
  }
  Bar().UpdatePoints();
  EXPECT_EQ(Before(), "FCEE-");
  EndStage(true);
  EXPECT_EQ(After(), "FFEE-");
}

TEST_F(MenuFixture, TheLevelTextCountsFromOne) {
  for (int level : {0, 1, 6}) {
    Var::SetCurrentLevel(level);
    LoadStage();
    EXPECT_EQ(TextOf("LevelBadge/Text"), "LEVEL " + std::to_string(level + 1));
    EXPECT_TRUE(Shown("LevelBadge"));
  }
}

// "STAGE n" pops in 0.5 s after play starts, over 0.5 s, and fades out over 0.35 s at the race
// start, staying active.
TEST_F(MenuFixture, TheStageIndicationPopsInWithTheCountdownAndFadesAtTheRaceStart) {
  roster().currentStage = 2;
  LoadStage();
  engine::GameObject& indication = Find("StageIndication");
  ui().StartGame();
  engine.RunFrames(29);
  EXPECT_FALSE(indication.activeSelf());
  engine.RunFrames(2);
  ASSERT_TRUE(indication.activeSelf());
  EXPECT_EQ(TextOf("StageIndication/Text"), "STAGE 3");
  EXPECT_LT(indication.transform().localScale().x, 0.5f);
  engine.RunFrames(15);
  EXPECT_GT(indication.transform().localScale().x, 1);  // out-back overshoots
  engine.RunFrames(30);
  EXPECT_NEAR(indication.transform().localScale().x, 1, 1e-3f);
  // The same moments as the countdown's pop-in.
  EXPECT_EQ(indication.transform().localScale(), Find("CountDown").transform().localScale());
  auto& group = *indication.GetComponent<engine::CanvasGroup>();
  const float shownAlpha = group.alpha;
  while (Count("race_started") == 0) engine.RunFrames(1);
  EXPECT_LT(group.alpha, shownAlpha);  // the fade begins with the race
  engine.RunFrames(19);
  EXPECT_GT(group.alpha, 0);
  engine.RunFrames(2);
  EXPECT_EQ(group.alpha, 0);
  EXPECT_TRUE(indication.activeSelf());
}

}  // namespace
}  // namespace game::testing
