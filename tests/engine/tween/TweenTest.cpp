/*
 * Runs tweens on the test clock and checks the values they leave behind. A test starts a tween
 * through Tweens, advances time with Seconds or Frames, then reads the transform, captured
 * variable or callback count back. The clock runs 60 frames to a second, so times such as 0.25 s
 * fall on whole frames and the expected numbers can be worked out by hand. Linear ease is set
 * where a value should follow directly from elapsed time. Callbacks capture test locals by
 * reference, so those locals have to outlive the last frame that can run them.
 */
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

using TweenKinds = TweenFixture;

TEST_F(TweenKinds, DefaultEaseIsOutQuad) {
  Transform& t = MakeObject().transform();
  Tweens::MoveX(t, 4.0f, 1.0f);
  Seconds(0.5);
  EXPECT_NEAR(t.position().x, 3.0f, kNear);  // out-quad(0.5) = 0.75
  Seconds(0.5);
  EXPECT_NEAR(t.position().x, 4.0f, kNear);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// MoveY has to write y alone. The jump of x to 7 and z to 9 in mid-flight survives the remaining
// frames, while y reaches 2 + 0.75 * (5 - 2) = 4.25 as if nothing had happened.
TEST_F(TweenKinds, OneAxisLeavesTheOthersToWhoeverMovesThem) {
  Transform& t = MakeObject().transform();
  t.SetPosition({1, 2, 3});
  Tweens::MoveY(t, 5.0f, 1.0f).SetEase(Ease::Linear);
  Seconds(0.5);
  t.SetPosition({7, t.position().y, 9});
  Seconds(0.25);
  EXPECT_NEAR(t.position().x, 7.0f, kNear);
  EXPECT_NEAR(t.position().y, 4.25f, kNear);
  EXPECT_NEAR(t.position().z, 9.0f, kNear);
}

TEST_F(TweenKinds, LocalMoveIsRelativeToTheParent) {
  Transform& parent = MakeObject("parent").transform();
  parent.SetPosition({10, 0, 0});
  Transform& child = MakeObject("child").transform();
  child.SetParent(&parent, false);
  Tweens::LocalMove(child, {0, 0, 2}, 1.0f);
  Seconds(1);
  EXPECT_NEAR(glm::distance(child.localPosition(), glm::vec3(0, 0, 2)), 0.0f, kNear);
  EXPECT_NEAR(glm::distance(child.position(), glm::vec3(10, 0, 2)), 0.0f, kNear);
}

// The start value is read when the delay runs out, not when the tween is made. The scale is 1 at
// creation and 0 by the end of the delay, so halfway through the move it is 0 + 0.5 * 2 = 1; a
// start value taken at creation would give 1.5 there.
TEST_F(TweenKinds, DelayWaitsAndStartValuesAreReadWhenItEnds) {
  Transform& t = MakeObject().transform();
  bool done = false;
  Tweens::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { done = true; });
  Seconds(0.25);
  t.SetLocalScale(glm::vec3(0));  // a pop-in sets zero before its tween starts
  Seconds(0.25);
  EXPECT_NEAR(t.localScale().x, 0.0f, kNear);
  Seconds(0.5);
  EXPECT_NEAR(t.localScale().x, 1.0f, kNear);
  EXPECT_FALSE(done);
  Seconds(0.5);
  EXPECT_NEAR(t.localScale().y, 2.0f, kNear);
  EXPECT_TRUE(done);
}

// Three loops of one second: 1.5 s and 2.5 s are both halfway through a loop, hence 0.5 twice.
// OnComplete belongs to the whole run, not to a loop, so it fires once at 3 s, and the extra
// second shows that it does not fire again.
TEST_F(TweenKinds, RestartLoopsReplayFromTheStartValues) {
  Transform& t = MakeObject().transform();
  int completions = 0;
  Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
  Seconds(1.5);
  EXPECT_NEAR(t.localPosition().x, 0.5f, kNear);
  Seconds(1.0);
  EXPECT_NEAR(t.localPosition().x, 0.5f, kNear);
  EXPECT_EQ(completions, 0);
  Seconds(0.5);
  EXPECT_NEAR(t.localPosition().x, 1.0f, kNear);
  EXPECT_EQ(completions, 1);
  Seconds(1);
  EXPECT_EQ(completions, 1);
}

// Odd loops run from 1 to 2 and even ones back. At 1.25 s the second loop is a quarter of the way
// back, 2 - 0.25 = 1.75; at 2.25 s the third is a quarter of the way out, 1.25; the fourth ends at
// 1.
TEST_F(TweenKinds, YoyoSwingsBackAndAnEvenCountEndsAtTheStart) {
  Transform& t = MakeObject().transform();
  const Tween tween = Tweens::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo);
  Seconds(1.25);
  EXPECT_NEAR(t.localScale().x, 1.75f, kNear);
  Seconds(1.0);
  EXPECT_NEAR(t.localScale().x, 1.25f, kNear);
  Seconds(1.75);
  EXPECT_NEAR(t.localScale().x, 1.0f, kNear);
  EXPECT_FALSE(tween.IsActive());
}

// A backward loop evaluates the ease at the mirrored time: out-quad(1 - 0.5) = 0.75. Easing afresh
// from the far end would give 1 - 0.75 = 0.25 instead.
TEST_F(TweenKinds, YoyoBackwardLoopsPlayTheCurveInReverse) {
  Transform& t = MakeObject().transform();
  Tweens::MoveX(t, 1.0f, 1.0f).SetLoops(kLoopForever, LoopType::Yoyo);
  Seconds(1.5);
  EXPECT_NEAR(t.position().x, 0.75f, kNear);  // the out-quad value at 0.5, from the far end
  Seconds(10);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenKinds, LocalRotationTakesTheShortestWay) {
  Transform& t = MakeObject().transform();
  Tweens::LocalRotate(t, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(t.localEulerAngles().y, 315.0f, 1e-2f);  // through -45, not +135
  Seconds(0.5);
  EXPECT_NEAR(t.localEulerAngles().y, 270.0f, 1e-2f);
}

// Beyond360 interpolates the angles as numbers, so a full turn is not collapsed to no turn at all:
// a quarter of 360 is 90 and three quarters is 270.
TEST_F(TweenKinds, DirectEulerRotationGoesBeyond360) {
  Transform& t = MakeObject().transform();
  Tweens::Rotate(t, {0, 360, 0}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
  Seconds(0.25);
  EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-2f);
  Seconds(0.5);
  EXPECT_NEAR(t.eulerAngles().y, 270.0f, 1e-2f);
  Seconds(0.25);
  // 360 and 0 are the same heading, and the angle read back may fall on either side of the wrap,
  // so the difference is compared instead of the angle.
  EXPECT_NEAR(DeltaAngle(t.eulerAngles().y, 0.0f), 0.0f, 1e-2f);

  Transform& other = MakeObject("other").transform();
  Tweens::Rotate(other, {0, 270, 0}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(other.eulerAngles().y, 135.0f, 1e-2f);  // the long way, as the angles say
}

TEST_F(TweenKinds, FloatThroughGetterAndSetter) {
  float fieldOfView = 60.0f;
  std::vector<float> seen;
  Tweens::Float(
      SceneOwned, [&] { return fieldOfView; },
      [&](float v) {
        fieldOfView = v;
        seen.push_back(v);
      },
      40.0f, 1.0f)
      .SetEase(Ease::InOutSine);
  Seconds(0.5);
  EXPECT_NEAR(fieldOfView, 50.0f, kNear);
  Seconds(1);
  EXPECT_FLOAT_EQ(fieldOfView, 40.0f);
  // 90 frames ran but the tween lasts 60, so the setter is called once a frame while the tween
  // plays and not after it ends.
  EXPECT_EQ(seen.size(), 60u);
}

// The 0.5 s hops are added to the straight line between the ends. At 0.25 s the first hop peaks at
// 1 + 0.5 = 1.5, while z has covered a quarter of the way to -2.
TEST_F(TweenKinds, JumpHopsOverTheLineAndLandsOnTheEnd) {
  Transform& t = MakeObject().transform();
  t.SetPosition({0, 1, 0});
  Tweens::Jump(t, {0, 1, -2}, 0.5f, 2, 1.0f).SetEase(Ease::Linear);
  Seconds(0.25);
  EXPECT_NEAR(t.position().y, 1.5f, kNear);  // top of the first hop
  EXPECT_NEAR(t.position().z, -0.5f, kNear);
  Seconds(0.25);
  EXPECT_NEAR(t.position().y, 1.0f, kNear);  // lands between the hops
  Seconds(0.5);
  EXPECT_NEAR(glm::distance(t.position(), glm::vec3(0, 1, -2)), 0.0f, kNear);
}

TEST_F(TweenKinds, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  Transform& game = MakeObject("game").transform();
  Transform& real = MakeObject("real").transform();
  Tweens::MoveX(game, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::MoveX(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
  int gameCalls = 0, realCalls = 0;
  Tweens::DelayedCall(SceneOwned, 0.5f, [&] { ++gameCalls; });
  Tweens::DelayedCall(SceneOwned, 0.5f, [&] { ++realCalls; }).SetRealTime();
  Time::SetTimeScale(0);
  Seconds(1);
  EXPECT_EQ(game.position().x, 0.0f);
  EXPECT_NEAR(real.position().x, 1.0f, kNear);
  EXPECT_EQ(gameCalls, 0);
  EXPECT_EQ(realCalls, 1);
  // Game time stood still during the frozen second, so the game call still needs its full 0.5 s
  // from here, while the real-time call must not fire a second time.
  Time::SetTimeScale(1);
  Seconds(0.5);
  EXPECT_EQ(gameCalls, 1);
  EXPECT_EQ(realCalls, 1);
}

TEST_F(TweenKinds, DelayedCallFiresOnceOnTime) {
  std::vector<int64_t> frames;
  Tweens::DelayedCall(SceneOwned, 1.0f, [&] { frames.push_back(Time::frameCount()); });
  Seconds(3);
  EXPECT_EQ(frames, std::vector<int64_t>{60});
}

// The callback runs on frame 30 and the move it makes takes its first step on frame 31. That
// leaves x at exactly 0 after the first half second and at 30/60 = 0.5 after thirty more frames; a
// step in the callback's own frame would show as 1/60.
TEST_F(TweenKinds, TweensMadeInACallbackStartNextFrame) {
  Transform& t = MakeObject().transform();
  Tweens::DelayedCall(SceneOwned, 0.5f, [&] { Tweens::MoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear); });
  Seconds(0.5);
  EXPECT_EQ(t.position().x, 0.0f);
  Frames(30);
  EXPECT_NEAR(t.position().x, 0.5f, kNear);
}

}  // namespace
}  // namespace engine::testing
