// The countdown between the start of play and the race: it pops in 0.5 s after play starts, shows
// startFrom down to 1 (or startFrom alone when that is below 2), each for one step, and starts the
// race when the last number has had its step. And the start of play itself: once per stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "ui/CountDown.h"

namespace game::testing {
namespace {

struct CountCase {
  const char* name;
  int startFrom;
  float step;
  std::vector<int> shown;
  float raceAt;  // seconds after StartGame
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountdownRun : public MenuFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountdownRun, ShowsEachNumberForOneStepThenStartsTheRace) {
  const CountCase& c = GetParam();
  LoadStage();
  CountDown& countDown = *Find("CountDown").GetComponent<CountDown>();
  countDown.startFrom = c.startFrom;
  countDown.step = c.step;
  ui().StartGame();
  struct Number {
    int value;
    int frame;
  };
  std::vector<Number> shown;
  int raceFrame = -1;
  for (int frame = 1; frame <= int((c.raceAt + 1) * 60); ++frame) {
    engine.RunFrames(1);
    if (Count("race_started") > 0) {
      raceFrame = frame;
      break;
    }
    if (Shown("CountDown") && (shown.empty() || shown.back().value != countDown.value()))
      shown.push_back({countDown.value(), frame});
  }
  ASSERT_EQ(shown.size(), c.shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].value, c.shown[i]);
    EXPECT_NEAR(shown[i].frame, (0.5f + float(i) * c.step) * 60, 1) << "number " << i;
  }
  EXPECT_NEAR(raceFrame, c.raceAt * 60, 1);
  EXPECT_EQ(Count("race_started"), 1u);
  // The race start switched the countdown off, still showing its last number.
  EXPECT_FALSE(Shown("CountDown"));
  EXPECT_EQ(countDown.value(), c.shown.back());
  engine.RunFrames(120);
  EXPECT_EQ(Count("race_started"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CountdownRun,
                         ::testing::Values(CountCase{"ThreeBySeconds", 3, 1, {3, 2, 1}, 3.5f},
                                           CountCase{"ThreeByHalves", 3, 0.5f, {3, 2, 1}, 2.0f},
                                           CountCase{"FiveByQuarters", 5, 0.25f, {5, 4, 3, 2, 1}, 1.75f},
                                           CountCase{"One", 1, 1, {1}, 1.5f},
                                           CountCase{"Zero", 0, 1, {0}, 1.5f},
                                           CountCase{"Negative", -2, 0.5f, {-2}, 1.0f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MenuFixture, TheCountdownTextShowsZeroBeforeThePopInAndThenTheNumber) {
  LoadStage();
  CountDown& countDown = *Find("CountDown").GetComponent<CountDown>();
  countDown.startFrom = 3;
  countDown.step = 1;
  Find("CountDown").SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(TextOf("CountDown"), "0");
  ui().StartGame();
  engine.RunFrames(60);  // 1 s: "3" since 0.5 s
  EXPECT_EQ(TextOf("CountDown"), "3");
  EXPECT_NEAR(Find("CountDown").transform().localScale().x, 1, 0.05f);  // popped in over 0.5 s
  engine.RunFrames(60);
  EXPECT_EQ(TextOf("CountDown"), "2");
  std::vector<int> announced;
  for (const auto& e : engine::trace::CapturedEvents("countdown")) announced.push_back(e["value"]);
  EXPECT_EQ(announced, (std::vector<int>{3, 2}));
}

// Play starts once, narrowing the wide menu view to the race view; later starts do nothing.
TEST_F(MenuFixture, OnlyTheFirstStartOfPlayCounts) {
  LoadStage();
  const engine::Camera& lens = *CameraFollow::Main()->GetComponent<engine::Camera>();
  const float raceView = CameraFollow::Main()->defaultFieldOfView();
  EXPECT_EQ(lens.fieldOfView, 80);
  const size_t states = Count("state");
  ui().StartGame();
  ui().StartGame();
  engine.RunFrames(30);
  EXPECT_LT(lens.fieldOfView, 80);
  EXPECT_GT(lens.fieldOfView, raceView);
  ui().StartGame();
  engine.RunFrames(16);
  EXPECT_EQ(lens.fieldOfView, raceView);
  engine.RunFrames(300);
  EXPECT_EQ(Count("state") - states, 1u);
  EXPECT_EQ(Count("race_started"), 1u);
  std::vector<int> announced;
  for (const auto& e : engine::trace::CapturedEvents("countdown")) announced.push_back(e["value"]);
  EXPECT_EQ(announced, (std::vector<int>{3, 2, 1}));
}

// Counts the presses that reach the joystick's object.
class PressRecorder final : public engine::Behaviour<PressRecorder> {
 public:
  void OnPointerDown(const engine::PointerEventData& press) override {
    ++presses;
    at = press.position;
  }
  int presses = 0;
  glm::vec2 at{-1};
};

// A start through StartGame sends the joystick one press at (0, 0) a second later; a tap on the
// road sends none.
TEST_F(MenuFixture, OnlyStartGameSendsTheJoystickItsPressASecondLater) {
  const struct {
    const char* name;
    bool startGame;
    int presses;
  } cases[] = {{"StartGame", true, 1}, {"TheEveryFrameTest", false, 0}};
  for (const auto& c : cases) {
    LoadStage();
    auto& recorder = Find("Joystick").AddComponent<PressRecorder>();
    if (c.startGame) {
      ui().StartGame();
    } else {
      engine::Input::PushKeyDown(engine::Key::Space);  // as a tap outside the interface
      engine.RunFrames(1);
      engine::Input::PushKeyUp(engine::Key::Space);
    }
    ASSERT_EQ(controller().currentGameState, GameStates::Playing) << c.name;
    engine.RunFrames(58);
    EXPECT_EQ(recorder.presses, 0) << c.name;
    engine.RunFrames(3);
    EXPECT_EQ(recorder.presses, c.presses) << c.name;
    if (c.presses) {
      EXPECT_EQ(recorder.at, glm::vec2(0)) << c.name;
    }
    engine.RunFrames(120);
    EXPECT_EQ(recorder.presses, c.presses) << c.name;
  }
}

}  // namespace
}  // namespace game::testing
