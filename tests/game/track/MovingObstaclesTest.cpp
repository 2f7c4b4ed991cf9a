// The moving obstacles on their shipped templates: the wall gate's alternation, the start flags of
// the sideways and vertical movers, and the spinner's endless turn.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "TrackFixture.h"
#include "track/MovingSideways.h"
#include "track/MovingVertically.h"
#include "track/MovingWall.h"
#include "track/Rotating.h"

namespace game::testing {
namespace {

// --- The wall gate: lowered at y 0, raised at y 3.4, every move one second.

enum class Motion { Rising, Falling, Resting };

const char* Name(Motion m) {
  return m == Motion::Rising ? "rising" : m == Motion::Falling ? "falling" : "resting";
}

struct GatePhase {
  const char* name;
  int phase;  // the gate's d-long phases from its set-up, 1 = the common first descent
  Motion left;
  Motion right;
};

void PrintTo(const GatePhase& p, std::ostream* out) { *out << p.name; }

class WallGateTest : public TrackFixture, public ::testing::WithParamInterface<GatePhase> {
 protected:
  WallGateTest() : gate(*Place("Hazards/WallGate").GetComponent<MovingWall>()) {}
  engine::GameObject& Left() { return *gate.wallLeft; }
  engine::GameObject& Right() { return *gate.wallRight; }
  static float Y(engine::GameObject& wall) { return wall.transform().position().y; }
  static Motion MotionOf(float before, float after) {
    if (std::fabs(after - before) < 1e-5f) return Motion::Resting;
    return after > before ? Motion::Rising : Motion::Falling;
  }
  MovingWall& gate;
};

TEST_P(WallGateTest, MovesOneWallAtATimeLeftFirst) {
  const GatePhase p = GetParam();
  // Halfway through the phase; each move starts a frame after the one before it ended.
  Frames(int(std::lround((p.phase - 0.5f) * gate.moveDuration * 60)));
  const float left = Y(Left()), right = Y(Right());
  Frames(1);
  EXPECT_STREQ(Name(MotionOf(left, Y(Left()))), Name(p.left)) << "left wall";
  EXPECT_STREQ(Name(MotionOf(right, Y(Right()))), Name(p.right)) << "right wall";
  // A wall that is not moving rests lowered.
  if (p.left == Motion::Resting) {
    EXPECT_NEAR(left, gate.moveDown, 1e-4f);
  }
  if (p.right == Motion::Resting) {
    EXPECT_NEAR(right, gate.moveDown, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cycle, WallGateTest,
                         ::testing::Values(GatePhase{"BothDescend", 1, Motion::Falling, Motion::Falling},
                                           GatePhase{"LeftRisesFirst", 2, Motion::Rising, Motion::Resting},
                                           GatePhase{"LeftFalls", 3, Motion::Falling, Motion::Resting},
                                           GatePhase{"RightRises", 4, Motion::Resting, Motion::Rising},
                                           GatePhase{"RightFalls", 5, Motion::Resting, Motion::Falling},
                                           GatePhase{"LeftAgain", 6, Motion::Rising, Motion::Resting}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WallGateTest, RaisedWallTurnsBackAtMoveUpAndTheOtherRestsAtMoveDown) {
  float leftPeak = 0, rightPeak = 0;
  int bothMoving = 0;
  Frames(int(gate.moveDuration * 60) + 2);  // past the common descent
  ASSERT_TRUE(gate.leftDown() && gate.rightDown());
  float left = Y(Left()), right = Y(Right());
  for (int frame = 0; frame < 4 * int(gate.moveDuration * 60); ++frame) {
    Frames(1);
    const float l = Y(Left()), r = Y(Right());
    if (l != left && r != right) ++bothMoving;
    leftPeak = std::max(leftPeak, l);
    rightPeak = std::max(rightPeak, r);
    left = l, right = r;
  }
  EXPECT_EQ(bothMoving, 0);
  EXPECT_NEAR(leftPeak, gate.moveUp, 0.01f);
  EXPECT_NEAR(rightPeak, gate.moveUp, 0.01f);
  EXPECT_EQ(gate.lastMovedUp(), &Right());
}

// --- The sideways block: between x -4.2 and 4.2, 1.4 s a leg.

struct SidewaysCase {
  const char* name;
  bool startLeft, startRight;
  float placedX;
  float afterLeg1, afterLeg2;  // x just before each leg ends
  float afterLoop;             // x a few frames into the second loop
};

void PrintTo(const SidewaysCase& c, std::ostream* out) { *out << c.name; }

class SidewaysTest : public TrackFixture, public ::testing::WithParamInterface<SidewaysCase> {};

TEST_P(SidewaysTest, StartFlagsChooseTheFirstLeg) {
  const SidewaysCase c = GetParam();
  engine::GameObject& block = Place("Hazards/SidewaysBlock");
  auto& mover = *block.GetComponent<MovingSideways>();
  mover.startLeft = c.startLeft;
  mover.startRight = c.startRight;
  block.transform().SetPosition({c.placedX, 0.5f, 30});
  const int leg = int(std::lround(mover.moveTime * 60));
  Frames(leg - 1);
  EXPECT_NEAR(block.transform().position().x, c.afterLeg1, 0.02f);
  Frames(leg);
  EXPECT_NEAR(block.transform().position().x, c.afterLeg2, 0.02f);
  Frames(4);
  EXPECT_NEAR(block.transform().position().x, c.afterLoop, 0.6f);
  EXPECT_FLOAT_EQ(block.transform().position().y, 0.5f);
  EXPECT_FLOAT_EQ(block.transform().position().z, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, SidewaysTest,
    ::testing::Values(SidewaysCase{"StartLeft", true, false, -4.2f, 4.2f, -4.2f, -4.2f},
                      SidewaysCase{"StartRight", false, true, 4.2f, -4.2f, 4.2f, 4.2f},
                      SidewaysCase{"BothFlagsAsStartLeft", true, true, -4.2f, 4.2f, -4.2f, -4.2f},
                      SidewaysCase{"NoFlagStaysStill", false, false, 1.0f, 1.0f, 1.0f, 1.0f},
                      // Each loop replays from the placed x: a jump back from the far end.
                      SidewaysCase{"PlacedMidwayJumpsBackEachLoop", true, false, 0.0f, 4.2f, -4.2f, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The vertical block: hangs at y 3.2 and moves 3.2, 0.9 s a leg.

struct VerticalCase {
  const char* name;
  bool startUp, startDown;
  float afterLeg1;  // world y just before the first leg ends; the second always returns to 3.2
};

void PrintTo(const VerticalCase& c, std::ostream* out) { *out << c.name; }

class VerticalTest : public TrackFixture, public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(VerticalTest, StartFlagsChooseTheFirstLegAndTheLoopReturnsToThePlacedHeight) {
  const VerticalCase c = GetParam();
  engine::GameObject& block = Place("Hazards/VerticalBlock");
  auto& mover = *block.GetComponent<MovingVertically>();
  mover.startUp = c.startUp;
  mover.startDown = c.startDown;
  const float placed = block.transform().position().y;
  ASSERT_FLOAT_EQ(placed, 3.2f);
  const int leg = int(std::lround(mover.moveTime * 60));
  Frames(leg - 1);
  EXPECT_FLOAT_EQ(mover.defaultY(), placed);
  EXPECT_NEAR(block.transform().position().y, c.afterLeg1, 0.02f);
  Frames(leg);
  EXPECT_NEAR(block.transform().position().y, placed, 0.02f);
  Frames(3);  // into the second loop, without a jump
  EXPECT_NEAR(block.transform().position().y, placed, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Flags, VerticalTest,
                         ::testing::Values(VerticalCase{"StartUpDropsFirst", true, false, 0.0f},
                                           VerticalCase{"StartDownRisesFirst", false, true, 6.4f},
                                           VerticalCase{"BothFlagsAsStartUp", true, true, 0.0f},
                                           VerticalCase{"NoFlagStaysStill", false, false, 3.2f}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- The spinner: a whole turn about y every 3 s, linear, looping from its start.

using SpinnerTest = TrackFixture;

TEST_F(SpinnerTest, TurnsSteadilyAndLoopsIntoAContinuousSpin) {
  engine::GameObject& spinner = Place("Hazards/Spinner");
  const float turn = spinner.GetComponent<Rotating>()->rotationTime;
  struct Sample {
    float share;  // of one turn's time
    float yaw;
  };
  int done = 0;
  for (const Sample& s :
       {Sample{0.25f, 90}, Sample{0.5f, 180}, Sample{0.75f, 270}, Sample{1.25f, 90}, Sample{1.5f, 180}}) {
    const int frame = int(std::lround(s.share * turn * 60));
    Frames(frame - done);
    done = frame;
    EXPECT_NEAR(spinner.transform().eulerAngles().y, s.yaw, 2.5f) << "at " << s.share << " of a turn";
  }
}

}  // namespace
}  // namespace game::testing
