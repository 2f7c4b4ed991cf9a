// Pop-in: the object appears at scale zero, grows along its curve on the chosen clock and ends at
// exactly full size with one completion call.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/PopIn.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

// Runs pop-in tweens on a panel that starts inactive and samples its x scale as frames pass. Each
// test calls PopIn once the panel is hidden, because the call itself must activate it and set the
// scale to zero before any frame runs. The tests then step frames and compare the scale at chosen
// moments.
class PopInTest : public UiFixture {
 protected:
  GameObject& Hidden() {
    GameObject& object = Panel("badge", {0, 0}, {200, 200});
    object.SetActive(false);
    return object;
  }
  static float ScaleOf(const GameObject& object) { return object.transform().localScale().x; }
};

TEST_F(PopInTest, HiddenObjectAppearsAtZeroAndGrowsToFullSizeOnce) {
  GameObject& badge = Hidden();
  int completions = 0;
  PopIn(badge, Ease::OutBack, 0.5f).OnComplete([&] { ++completions; });
  EXPECT_TRUE(badge.activeInHierarchy());
  EXPECT_EQ(ScaleOf(badge), 0);
  float peak = 0;
  for (int frame = 0; frame < 40; ++frame) {  // 0.67 s at 60 frames per second
    Frames(1);
    peak = std::max(peak, ScaleOf(badge));
  }
  EXPECT_GT(peak, 1.02f) << "out-back overshoots before settling";
  EXPECT_EQ(badge.transform().localScale(), glm::vec3(1));
  EXPECT_EQ(completions, 1);
}

TEST_F(PopInTest, ElasticPopInSpringsAroundFullSize) {
  GameObject& badge = Hidden();
  PopIn(badge, Ease::OutElastic, 1.0f);
  int crossings = 0;
  float last = 0;
  for (int frame = 0; frame < 70; ++frame) {
    Frames(1);
    const float now = ScaleOf(badge);
    // The product is negative only when two successive samples lie on opposite sides of 1, so a
    // sample of exactly 1 adds nothing.
    crossings += (last - 1) * (now - 1) < 0;
    last = now;
  }
  EXPECT_GE(crossings, 3) << "swings above and below full size";
  EXPECT_EQ(ScaleOf(badge), 1);
}

TEST_F(PopInTest, RealTimePopInRunsWhileGameTimeIsFrozen) {
  GameObject& menu = Hidden();
  GameObject& countdown = Panel("countdown", {0, 300}, {200, 200});
  PopIn(menu, Ease::OutBack, 0.25f);
  PopIn(countdown, Ease::OutBack, 0.25f).SetRealTime();
  Time::SetTimeScale(0);
  // Thirty frames are 0.5 s of real time, twice the 0.25 s duration.
  Frames(30);
  EXPECT_EQ(ScaleOf(menu), 0) << "game-time pop-in waits";
  EXPECT_EQ(ScaleOf(countdown), 1) << "real-time pop-in is done";
  Time::SetTimeScale(1);
}

TEST_F(PopInTest, DelayHoldsZeroAndReplayRestartsFromZero) {
  GameObject& badge = Hidden();
  int completions = 0;
  PopIn(badge, Ease::OutBack, 0.2f).SetDelay(0.25f).OnComplete([&] { ++completions; });
  // Ten frames are about 0.17 s, still inside the 0.25 s delay.
  Frames(10);
  EXPECT_EQ(ScaleOf(badge), 0);
  PopIn(badge);
  EXPECT_EQ(ScaleOf(badge), 0);
  // By the end 40 frames, about 0.67 s, have passed, so the first pop-in would have completed at
  // 0.45 s had it survived.
  Frames(30);
  EXPECT_EQ(ScaleOf(badge), 1);
  EXPECT_EQ(completions, 0) << "the replaced pop-in was killed, not completed";
}

}  // namespace
}  // namespace engine::testing
