// Toggles and sliders under the pointer on a half-size view: a tap flips a toggle and is traced like
// a button; a press or drag along a slider's track sets its value, shown by its fill and handle.
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

using ToggleTest = UiFixture;

TEST_F(ToggleTest, TapFlipsItShowsTheCheckMarkAndTellsTheListeners) {
  Toggle& toggle = ToggleWidget(*canvas, "Sound", {.size = {120, 120}});
  const Graphic& mark = *toggle.graphic;
  std::vector<bool> values;
  toggle.onValueChanged.AddListener(toggle, [&](bool on) { values.push_back(on); });
  EXPECT_FALSE(mark.enabled());

  trace::StartCapture();
  Tap(CentreOf(toggle.gameObject()));
  EXPECT_TRUE(toggle.isOn);
  EXPECT_TRUE(mark.enabled());
  Tap(CentreOf(toggle.gameObject()));
  const auto traced = trace::CapturedEvents("button");
  trace::StopCapture();
  EXPECT_FALSE(toggle.isOn);
  EXPECT_FALSE(mark.enabled());
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[0]["name"], "Sound");

  toggle.SetIsOnWithoutNotify(true);  // loading a saved setting
  toggle.SetIsOn(true);               // no change
  EXPECT_TRUE(mark.enabled());
  EXPECT_EQ(values.size(), 2u);
  toggle.interactable = false;
  Tap(CentreOf(toggle.gameObject()));
  EXPECT_TRUE(toggle.isOn) << "a non-interactable toggle ignores taps";
}

TEST_F(ToggleTest, CheckMarkFollowsAValueSetAsData) {
  Toggle& toggle = ToggleWidget(*canvas, "Vibration", {.size = {120, 120}}, true);
  EXPECT_TRUE(toggle.graphic->enabled());
  toggle.isOn = false;  // as tuning or a loaded file would
  Frames(1);
  EXPECT_FALSE(toggle.graphic->enabled());
}

class SliderTest : public UiFixture {
 protected:
  // 800×60 canvas units at the centre: window pixels x 70..470 on this half-size view.
  Slider& MakeSlider(float value = 0) { return SliderWidget(*canvas, "Volume", {.size = {800, 60}}, value); }
  static glm::vec2 AlongTrack(const Slider& slider, float share) {
    const UiRect r = slider.GetComponent<RectTransform>()->ScreenRect();
    return {r.min.x + r.size.x * share, r.center().y};
  }
};

TEST_F(SliderTest, PressJumpsToThePointerAndDragFollowsItBeyondTheTrack) {
  Slider& slider = MakeSlider();
  std::vector<float> values;
  slider.onValueChanged.AddListener(slider, [&](float v) { values.push_back(v); });
  PressAt(AlongTrack(slider, 0.25f));
  EXPECT_FLOAT_EQ(slider.value, 0.25f);
  DragTo(AlongTrack(slider, 0.6f) + glm::vec2(0, 300));  // well off the track: still dragging
  EXPECT_FLOAT_EQ(slider.value, 0.6f);
  DragTo(AlongTrack(slider, 1.5f));
  EXPECT_EQ(slider.value, 1) << "clamped at the end";
  ReleaseAt(AlongTrack(slider, 1.5f));
  DragTo(AlongTrack(slider, 0.1f));  // moving after the release changes nothing
  EXPECT_EQ(slider.value, 1);
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.6f, 1}));
}

TEST_F(SliderTest, FillAndHandleShowTheValue) {
  Slider& slider = MakeSlider(0.3f);
  Frames(1);
  const UiRect track = slider.GetComponent<RectTransform>()->ScreenRect();
  const UiRect fill = slider.fillRect->ScreenRect();
  EXPECT_FLOAT_EQ(fill.min.x, track.min.x);
  EXPECT_FLOAT_EQ(fill.size.x, track.size.x * 0.3f);
  EXPECT_FLOAT_EQ(slider.handleRect->ScreenRect().center().x, track.min.x + track.size.x * 0.3f);
  slider.value = 0.8f;  // as data
  Frames(1);
  EXPECT_FLOAT_EQ(slider.fillRect->ScreenRect().size.x, track.size.x * 0.8f);
}

struct DirectionCase {
  const char* name;
  Slider::Direction direction;
  bool vertical;
  float expected;  // value at a press a quarter of the way from the left or the bottom
};

TEST_F(SliderTest, DirectionSetsWhichEndIsZero) {
  using D = Slider::Direction;
  const std::vector<DirectionCase> cases = {
      {"left to right", D::LeftToRight, false, 0.25f},
      {"right to left", D::RightToLeft, false, 0.75f},
      {"bottom to top", D::BottomToTop, true, 0.25f},
      {"top to bottom", D::TopToBottom, true, 0.75f},
  };
  for (const DirectionCase& c : cases) {
    Slider& slider = MakeSlider(0.5f);
    slider.direction = c.direction;
    if (c.vertical) slider.GetComponent<RectTransform>()->sizeDelta = {60, 800};
    const UiRect r = slider.GetComponent<RectTransform>()->ScreenRect();
    const glm::vec2 at = c.vertical ? glm::vec2(r.center().x, r.max().y - r.size.y * 0.25f)
                                    : glm::vec2(r.min.x + r.size.x * 0.25f, r.center().y);
    Tap(at);
    EXPECT_FLOAT_EQ(slider.value, c.expected) << c.name;
    slider.gameObject().SetActive(false);
  }
}

TEST_F(SliderTest, ValuesOutsideTheRangeOrNotANumberAndLockedSlidersAreRefused) {
  Slider& slider = MakeSlider(0.5f);
  slider.SetValue(-3);
  EXPECT_EQ(slider.value, 0);
  slider.SetValue(7);
  EXPECT_EQ(slider.value, 1);
  slider.SetValue(std::nanf(""));
  EXPECT_EQ(slider.value, 1);
  slider.interactable = false;
  Tap(AlongTrack(slider, 0.2f));
  EXPECT_EQ(slider.value, 1);
}

}  // namespace
}  // namespace engine::testing
