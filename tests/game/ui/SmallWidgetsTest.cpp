// The menus' small widgets: the start button, a button's visual shrinking while held, the pulse,
// the tutorial hand's swing, the logo sliding away and coming back, and objects kept per platform.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "ui/ActivateByPlatform.h"
#include "ui/ButtonScale.h"
#include "ui/MainMenuLogo.h"
#include "ui/StartButton.h"
#include "ui/TutorialHand.h"
#include "ui/YoYoButton.h"

namespace game::testing {
namespace {

// LoadStage runs before each test, so the widgets are built under a live menu. The tests then step
// time with RunFrames, where 60 frames make one second.
class Widgets : public MenuFixture {
 protected:
  void SetUp() override { LoadStage(); }
  // The platform override outlives a single test, and TearDown runs even when an assertion has
  // ended the test early, so no later test inherits a forced platform.
  void TearDown() override { engine::Platform::ClearOverride(); }
  // Hangs a new object under the menu's transform. The RectTransform is added here because the
  // hand and logo tests dereference GetComponent's result without a null check.
  engine::GameObject& Element(const char* name) {
    engine::GameObject& object = engine::CreateObject(name, &ui().transform());
    object.AddComponent<engine::RectTransform>();
    return object;
  }
};

struct HoldCase {
  const char* name;
  bool enabled, interactable, child;
  float scaleTo;
  glm::vec3 start, held;  // the visual's scale before and while held
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class Hold : public Widgets, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Hold, TheVisualShrinksWhileHeldOnlyOnAUsableButton) {
  const HoldCase& c = GetParam();
  engine::GameObject& object = Element("Button");
  auto& button = object.AddComponent<engine::Button>();
  button.SetEnabled(c.enabled);
  button.interactable = c.interactable;
  // Without a child, the button's own object is the visual, and content_sprite keeps its default.
  engine::GameObject* visual = &object;
  if (c.child) {
    visual = &engine::CreateObject("Visual", &object.transform());
    visual->AddComponent<engine::RectTransform>();
  }
  visual->transform().SetLocalScale(c.start);
  auto& scale = object.AddComponent<ButtonScale>([&](ButtonScale& b) {
    b.scaleTo = c.scaleTo;
    if (c.child) b.content_sprite = visual;
  });
  scale.OnPointerDown({});
  // The factor multiplies each axis of the starting scale: {2, 1, 4} times 0.5 gives {1, 0.5, 2}.
  // A button that is disabled or not interactable keeps its scale.
  EXPECT_EQ(visual->transform().localScale(), c.held);
  // With a separate visual, only the child shrinks; the button's own transform must stay at 1.
  if (c.child) {
    EXPECT_EQ(object.transform().localScale(), glm::vec3(1));
  }
  scale.OnPointerUp({});
  // Release has to bring back the scale found at the press, not a plain 1, which the per-axis case
  // would expose.
  EXPECT_EQ(visual->transform().localScale(), c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hold,
    ::testing::Values(HoldCase{"Default", true, true, false, 0.9f, glm::vec3(1), glm::vec3(0.9f)},
                      HoldCase{"ScaledPerAxis", true, true, false, 0.5f, {2, 1, 4}, {1, 0.5f, 2}},
                      HoldCase{"TheChildVisual", true, true, true, 0.9f, glm::vec3(1), glm::vec3(0.9f)},
                      HoldCase{"DisabledButton", false, true, false, 0.9f, glm::vec3(1), glm::vec3(1)},
                      HoldCase{"NotInteractable", true, false, false, 0.9f, glm::vec3(1), glm::vec3(1)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Widgets, APulseGoesToItsSizeAndBackForever) {
  const struct {
    bool relative;
    // A relative amount is added to the starting scale, so 2 and 0.5 peak at 2.5; otherwise the
    // amount is itself the peak, 1.05.
    float start, amount, peak;
  } cases[] = {{false, 1, 1.05f, 1.05f}, {true, 2, 0.5f, 2.5f}};
  for (const auto& c : cases) {
    engine::GameObject& object = Element("Pulse");
    object.transform().SetLocalScale(glm::vec3(c.start));
    object.AddComponent<YoYoButton>([&](YoYoButton& y) {
      y.relative = c.relative;
      y.amount = c.amount;
    });
    // The pulse begins in the frame its Start runs: the first of these.
    for (int half = 1; half <= 4; ++half) {
      engine.RunFrames(24);  // 0.4 s
      // Odd halves end at the peak and even ones back at the start, so four halves cover two full
      // pulses and show that it repeats.
      EXPECT_NEAR(object.transform().localScale().y, half % 2 ? c.peak : c.start, 1e-3f) << half;
    }
  }
}

TEST_F(Widgets, TheTutorialHandSwingsToBothTurningPointsInFourSeconds) {
  engine::GameObject& hand = Element("Hand");
  auto& rect = *hand.GetComponent<engine::RectTransform>();
  hand.AddComponent<TutorialHand>();
  // The swing begins in the frame its Start runs: the first of these.
  const float expected[] = {-200, 0, 200, 0, -200, 0};
  // Samples one second apart: left at 1 s, centre at 2 s, right at 3 s, centre at 4 s. The last
  // two belong to the second swing and prove that it loops.
  for (float x : expected) {
    engine.RunFrames(60);
    EXPECT_NEAR(rect.anchoredPosition.x, x, 0.5f);
  }
}

TEST_F(Widgets, TheLogoPullsBackSlidesAwayAndIsBackInPlaceForTheNextShow) {
  engine::GameObject& logo = Element("Logo");
  auto& rect = *logo.GetComponent<engine::RectTransform>();
  // A height other than zero, so the final check can tell a restored position from a reset one.
  rect.anchoredPosition = {0, 300};
  logo.AddComponent<MainMenuLogo>().HideLogo();
  engine.RunFrames(6);
  EXPECT_GT(rect.anchoredPosition.y, 300);  // in-back: away from its goal first
  engine.RunFrames(20);
  EXPECT_LT(rect.anchoredPosition.y, 200);
  EXPECT_TRUE(logo.activeSelf());
  // By 32 frames in all, a little over half a second, the slide has ended and the logo has
  // switched itself off.
  engine.RunFrames(6);
  EXPECT_FALSE(logo.activeSelf());
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(0, 300));
}

TEST_F(Widgets, AnObjectIsKeptOnlyOnItsPlatform) {
  // The flag picks Android or everything else: with it unset, the object stays on both iOS and
  // Desktop.
  const struct {
    engine::PlatformKind platform;
    bool android, active;
  } cases[] = {{engine::PlatformKind::Android, true, true},  {engine::PlatformKind::Android, false, false},
               {engine::PlatformKind::Ios, true, false},     {engine::PlatformKind::Ios, false, true},
               {engine::PlatformKind::Desktop, false, true}, {engine::PlatformKind::Desktop, true, false}};
  for (const auto& c : cases) {
    // Set before the component exists, so it sees the forced platform whenever it first asks.
    engine::Platform::OverrideKind(c.platform);
    engine::GameObject& object = Element("PerPlatform");
    object.AddComponent<ActivateByPlatform>([&](ActivateByPlatform& a) { a.android = c.android; });
    engine.RunFrames(1);
    EXPECT_EQ(object.activeSelf(), c.active) << int(c.platform) << " " << c.android;
  }
}

TEST_F(Widgets, TheStartButtonStartsPlayOnceAndNothingAfter) {
  auto& start = *Find("StartButton").GetComponent<StartButton>();
  start.OnPointerDown({});
  EXPECT_EQ(controller().currentGameState, GameStates::Playing);
  // Counted after the first press, so that the state changes it caused are the baseline; a press
  // in the same frame and another half a second later must add none.
  const size_t states = Count("state");
  start.OnPointerDown({});
  engine.RunFrames(30);
  start.OnPointerDown({});
  EXPECT_EQ(Count("state"), states);
  EXPECT_FALSE(Shown("StartButton"));
}

}  // namespace
}  // namespace game::testing
