// Showing and hiding screens: pop-in or fade in, fade out then deactivate, real-time variants for a
// paused game, and a leaving screen that takes no presses.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiScreen.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

// Shows and hides panels and samples their active flag, scale and opacity while the transition
// runs. Hidden builds a screen with the chosen appearance and switches it off, Show or Hide starts
// a tween, and the test advances time to look at the middle and the end. The time scale is shared
// by all tests, so the destructor restores it even when a test leaves early.
class UiScreenTest : public UiFixture {
 protected:
  ~UiScreenTest() override { Time::SetTimeScale(1); }
  GameObject& Hidden(UiScreen::Appear appear = UiScreen::Appear::PopIn) {
    GameObject& screen = Panel("Menu", {0, 0}, {600, 400});
    screen.AddComponent<UiScreen>([&](UiScreen& s) { s.appear = appear; });
    screen.SetActive(false);
    return screen;
  }
  static float ScaleOf(const GameObject& object) { return object.transform().localScale().x; }
  // Needs a CanvasGroup on the object. Hidden adds none itself, so the tests read the opacity only
  // after Show.
  static float AlphaOf(const GameObject& object) { return object.GetComponent<CanvasGroup>()->alpha; }
};

TEST_F(UiScreenTest, ShowPopsInAHiddenScreenAndLeavesAShownOneAlone) {
  GameObject& menu = Hidden();
  EXPECT_TRUE(Show(menu).IsActive());
  EXPECT_TRUE(menu.activeSelf());
  EXPECT_EQ(ScaleOf(menu), 0);
  Seconds(0.5f);
  EXPECT_EQ(ScaleOf(menu), 1);
  EXPECT_FALSE(Show(menu).IsActive()) << "already shown: no replay";
  EXPECT_EQ(ScaleOf(menu), 1);
}

TEST_F(UiScreenTest, FadeInThenFadeOutAndDeactivate) {
  GameObject& menu = Hidden(UiScreen::Appear::Fade);
  Show(menu);
  EXPECT_EQ(AlphaOf(menu), 0);
  EXPECT_EQ(ScaleOf(menu), 1);
  Seconds(0.2f);
  // Wide bounds prove the fade is under way without fixing its exact curve or length.
  EXPECT_GT(AlphaOf(menu), 0.2f);
  EXPECT_LT(AlphaOf(menu), 0.8f);
  Seconds(0.3f);
  EXPECT_EQ(AlphaOf(menu), 1);

  Hide(menu);
  EXPECT_TRUE(menu.GetComponent<UiScreen>()->hiding());
  Seconds(0.1f);
  EXPECT_TRUE(menu.activeSelf()) << "still fading";
  EXPECT_LT(AlphaOf(menu), 1);
  Seconds(0.2f);
  EXPECT_FALSE(menu.activeSelf());
  EXPECT_EQ(AlphaOf(menu), 1) << "ready for the next show";
  EXPECT_FALSE(Hide(menu).IsActive()) << "hiding a hidden screen does nothing";
}

TEST_F(UiScreenTest, LeavingScreenLetsPressesThroughToWhatLiesBelow) {
  std::vector<std::string> clicks;
  const auto button = [&](GameObject& object) {
    object.AddComponent<Button>().onClick.AddListener(object,
                                                      [&clicks, &object] { clicks.push_back(object.name); });
  };
  button(Panel("Pause", {0, 0}, {200, 200}));
  GameObject& menu = Panel("Menu", {0, 0}, {600, 400});
  button(Panel("Resume", {0, 0}, {200, 200}, &menu));
  Tap(CentreOf(menu));
  Hide(menu);
  // Same point as before, two frames after Hide, while the menu is still fading. The press must
  // pass both the menu and its Resume child to reach Pause.
  Tap(CentreOf(menu));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Resume", "Pause"}));
}

struct ClockCase {
  const char* name;
  std::function<Tween(GameObject&)> call;
  bool shownAfter;  // with the game paused for a second
};

TEST_F(UiScreenTest, RealTimeVariantsRunWhileTheGameIsPaused) {
  const std::vector<ClockCase> cases = {
      {"Show waits", [](GameObject& o) { return Show(o); }, false},
      {"ShowRealTime runs", [](GameObject& o) { return ShowRealTime(o); }, true},
      {"Hide waits", [](GameObject& o) { return Hide(o); }, true},
      {"HideRealTime runs", [](GameObject& o) { return HideRealTime(o); }, false},
  };
  for (const ClockCase& c : cases) {
    GameObject& menu = Hidden();
    // The case's name selects its setup: names starting with "Hide" begin from a fully shown
    // screen, so renaming a case can change what it tests.
    const bool hiding = std::string(c.name).starts_with("Hide");
    if (hiding) {
      Show(menu);
      Seconds(1);
    }
    Time::SetTimeScale(0);
    c.call(menu);
    Seconds(1);
    // A pop-in that is waiting has already activated the screen but holds it at scale 0, so the
    // active flag alone would count it as shown.
    const bool shown = menu.activeSelf() && ScaleOf(menu) == 1;
    EXPECT_EQ(shown, c.shownAfter) << c.name;
    // The next case needs running time, since its setup may wait for a pop-in to finish.
    Time::SetTimeScale(1);
    menu.SetActive(false);
  }
}

TEST_F(UiScreenTest, ShowDuringTheFadeOutKeepsTheScreen) {
  GameObject& menu = Hidden(UiScreen::Appear::Fade);
  Show(menu);
  Seconds(1);
  Hide(menu);
  Seconds(0.1f);
  const float faded = AlphaOf(menu);
  Show(menu);
  EXPECT_EQ(AlphaOf(menu), faded) << "comes back from where it is";
  // Long enough for the old fade out to have ended, so a leftover deactivation would show up here.
  Seconds(1);
  EXPECT_TRUE(menu.activeSelf()) << "the cancelled fade out did not deactivate it";
  EXPECT_EQ(AlphaOf(menu), 1);

  Hide(menu);
  // No check follows: the test passes if the remaining frames run without the fade touching the
  // destroyed object. The menu reference must not be used after this.
  Destroy(menu);  // gone mid-fade: the fade stops with it
  Seconds(1);
}

}  // namespace
}  // namespace engine::testing
