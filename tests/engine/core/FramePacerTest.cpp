// Frame pacing on a fake wall clock: any display rate gives 60 game frames a second, catching up
// a few at most and dropping the rest of a stall.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/FramePacer.h"
#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

struct Display {
  const char* name;
  std::vector<double> intervals;  // wall seconds between draws, repeated
  int mostPerDraw;                // the most frames one draw may run
  int leastPerDraw;               // the fewest (0: some draws show the last frame again)
};
void PrintTo(const Display& c, std::ostream* os) { *os << c.name; }

class PacedDisplay : public ::testing::TestWithParam<Display> {};

TEST_P(PacedDisplay, RunsSixtyFramesEveryWallSecond) {
  const Display& c = GetParam();
  FramePacer pacer;
  double wall = 0;
  int most = 0, least = 1 << 30;
  for (size_t i = 0; wall < 100.0; ++i) {
    const double interval = c.intervals[i % c.intervals.size()];
    wall += interval;
    const int frames = pacer.Advance(interval);
    most = std::max(most, frames);
    least = std::min(least, frames);
  }
  EXPECT_NEAR(double(pacer.frames()), wall * 60, 1.0) << "after " << wall << " s";
  EXPECT_EQ(most, c.mostPerDraw);
  EXPECT_EQ(least, c.leastPerDraw);
  EXPECT_EQ(pacer.droppedSeconds(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, PacedDisplay,
    ::testing::Values(Display{"Vsync60", {1.0 / 60}, 1, 1},
                      // Swaps that land a little early or late still run one frame each.
                      Display{"Vsync60Jittering",
                              {1.0 / 60 - 0.0005, 1.0 / 60 + 0.0005, 1.0 / 60 - 0.0003, 1.0 / 60 + 0.0003},
                              1,
                              1},
                      // A display a little slower than 60 Hz: now and then a draw runs two frames.
                      Display{"Display59_94", {1.0 / 59.94}, 2, 1}, Display{"Vsync120", {1.0 / 120}, 1, 0},
                      Display{"Vsync144", {1.0 / 144}, 1, 0}, Display{"Unsynchronised500", {0.002}, 1, 0},
                      Display{"Slow30", {1.0 / 30}, 2, 2}, Display{"Slow20", {0.05}, 3, 3}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(FramePacer, AStallCatchesUpAFewFramesAndDropsTheRest) {
  FramePacer pacer;
  ASSERT_EQ(pacer.Advance(1.0 / 60), 1);
  EXPECT_EQ(pacer.Advance(2.0), pacer.settings().maxCatchUpFrames);
  EXPECT_NEAR(pacer.droppedSeconds(), 2.0 - 4.0 / 60, 1e-9);
  // The next ordinary draw runs one frame: the dropped time is not owed.
  EXPECT_EQ(pacer.Advance(1.0 / 60), 1);
  EXPECT_EQ(pacer.frames(), 6);
}

TEST(FramePacer, ASlowMachineLosesTimeButKeepsTheFrameLength) {
  FramePacer pacer;
  // Ten draws a second need six frames each; four are run, the rest is dropped every time.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pacer.Advance(0.1), 4);
  EXPECT_NEAR(pacer.droppedSeconds(), 10 * (0.1 - 4.0 / 60), 1e-9);
}

TEST(FramePacer, NonsenseIntervalsRunNothing) {
  FramePacer pacer;
  EXPECT_EQ(pacer.Advance(-1.0), 0);
  EXPECT_EQ(pacer.Advance(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(pacer.Advance(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(pacer.Advance(1.0 / 60), 1) << "the clock is not poisoned";
}

TEST(FramePacer, SaysHowLongToWaitForTheNextFrame) {
  FramePacer pacer;
  const double early = pacer.settings().tolerance;
  EXPECT_NEAR(pacer.SecondsUntilNextFrame(), 1.0 / 60 - early, 1e-12);
  EXPECT_EQ(pacer.Advance(0.005), 0);
  EXPECT_NEAR(pacer.SecondsUntilNextFrame(), 1.0 / 60 - early - 0.005, 1e-12);
  EXPECT_EQ(pacer.Advance(pacer.SecondsUntilNextFrame()), 1) << "waiting that long makes a frame due";
}

TEST(FramePacer, UnusableSettingsFallBackToOneFrameASixtieth) {
  FramePacer pacer({.frameSeconds = 0, .maxCatchUpFrames = 0, .tolerance = 1});
  EXPECT_EQ(pacer.Advance(1.0), 1);
  EXPECT_LE(pacer.settings().tolerance, pacer.settings().frameSeconds / 2);
}

struct FrameCounter : Behaviour<FrameCounter> {
  int updates = 0, overlays = 0;
  void Update() override { ++updates; }
  void OnOverlay() override { ++overlays; }
};

class PacedEngine : public EngineFixture {};

TEST_F(PacedEngine, CatchUpFramesRunTheGameButDrawOnlyTheLast) {
  auto& counter = scene().CreateObject("counter").AddComponent<FrameCounter>();
  int draws = 0, presents = 0;
  engine.AddHook(FramePhase::Render, [&] { ++draws; });
  engine.AddHook(FramePhase::Present, [&] { ++presents; });
  FramePacer pacer;
  EXPECT_EQ(pacer.RunDueFrames(engine, 3.0 / 60), 3);
  EXPECT_EQ(counter.updates, 3);
  EXPECT_EQ(counter.overlays, 3) << "overlay components keep state (a fade) and run every frame";
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(presents, 1);
  EXPECT_NEAR(engine.time().unscaledTime, 3.0 / 60, 1e-12) << "each frame is one frame length of real time";
  EXPECT_EQ(pacer.RunDueFrames(engine, 0.004), 0);
  EXPECT_EQ(draws, 1) << "a draw with no frame due leaves the last frame on screen";
}

}  // namespace
}  // namespace engine::testing
