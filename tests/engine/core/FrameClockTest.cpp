// How one frame of real time turns into game time and fixed steps when frames are not 1/60 s.
#include <gtest/gtest.h>

#include <string>

#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

// Ticks an engine with chosen frame lengths and compares the game time and fixed steps that
// result. For each row of the table, a normal frame starts the counter, the row's frame is
// measured, and another normal frame shows whether a step was left over. The last test puts a
// waiting routine and the fixed clock through one long stall.
struct StepCounter : Behaviour<StepCounter> {
  int steps = 0;
  double frameDelta = 0;
  void FixedUpdate() override { ++steps; }
  void Update() override { frameDelta = Time::State().deltaTime; }
};

struct LongFrame {
  const char* name;
  double realSeconds;
  double timeScale;
  double gameSeconds;  // what the frame adds to game time
  int steps;           // fixed steps in that frame
  int stepsNextFrame;  // in the normal frame after it: 1, or 2 when the cap left a step over
};
void PrintTo(const LongFrame& c, std::ostream* os) { *os << c.name; }

class FrameClock : public EngineFixture, public ::testing::WithParamInterface<LongFrame> {};

TEST_P(FrameClock, LongFramesAreCappedAndStepsAreLimited) {
  const LongFrame& c = GetParam();
  auto& counter = scene().CreateObject("counter").AddComponent<StepCounter>();
  Frames(1);  // Start, and one step
  Time::SetTimeScale(float(c.timeScale));
  counter.steps = 0;
  // A copy, so it keeps the values from before the Tick.
  const TimeState before = engine.time();
  engine.Tick(c.realSeconds);
  const TimeState& after = engine.time();
  EXPECT_NEAR(after.time - before.time, c.gameSeconds, 1e-9);
  EXPECT_NEAR(counter.frameDelta, c.gameSeconds, 1e-9);
  EXPECT_NEAR(after.unscaledTime - before.unscaledTime, c.realSeconds, 1e-9) << "real time is never capped";
  EXPECT_EQ(counter.steps, c.steps);
  // Back to normal speed, so the next frame is worth exactly one step of its own.
  Time::SetTimeScale(1);
  counter.steps = 0;
  engine.Tick(1.0 / 60.0);
  EXPECT_EQ(counter.steps, c.stepsNextFrame) << "what the cap left over is dropped, not caught up";
}

constexpr double kStep = 1.0 / 60.0;

// Fifteen steps last 0.25 s, under the cap of a third, so game time gains all of it, but only 8
// steps run; of the 7 left, one runs in the next frame. With a stall of 2 s at half speed, the cap
// gives 1/3 s and the scale then 1/6 s.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameClock,
    ::testing::Values(LongFrame{"OneStep", kStep, 1, kStep, 1, 1},
                      LongFrame{"SixSteps", 6 * kStep, 1, 6 * kStep, 6, 1},
                      LongFrame{"EightStepsFitTheCap", 8 * kStep, 1, 8 * kStep, 8, 1},
                      LongFrame{"FifteenStepsAreCutToEight", 15 * kStep, 1, 15 * kStep, 8, 2},
                      LongFrame{"StallIsCappedToAThirdOfASecond", 2.0, 1, 1.0 / 3.0, 8, 2},
                      LongFrame{"CapIsAppliedBeforeTheTimeScale", 2.0, 0.5, 1.0 / 6.0, 8, 2},
                      LongFrame{"HalfSpeedHalvesTheSteps", 8 * kStep, 0.5, 4 * kStep, 4, 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FrameClock, ACappedFrameKeepsRoutinesAndFixedTimeOnGameTime) {
  double resumedAt = -1;
  // The pointer is a parameter, not a capture: parameters are kept in the coroutine, while
  // captures would go with the temporary lambda.
  engine.routines().Start(
      [](double* at) -> Routine {
        co_await engine::Seconds(0.3);
        *at = Time::State().time;
      }(&resumedAt),
      {});
  engine.Tick(5.0);
  EXPECT_NEAR(engine.time().time, 1.0 / 3.0, 1e-9);
  EXPECT_NEAR(engine.time().fixedTime, 8 * kStep, 1e-9) << "the fixed clock advances by the steps that ran";
  // The wait of 0.3 s ends within the capped frame, so the routine sees that frame's time, 1/3.
  EXPECT_NEAR(resumedAt, 1.0 / 3.0, 1e-9);
}

}  // namespace
}  // namespace engine::testing
