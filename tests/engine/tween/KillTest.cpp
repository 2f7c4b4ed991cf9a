/*
 * Starts tweens, delayed calls and sequences, runs the engine part of the way, stops some of them
 * by id, target, handle or the destruction of their target, and then lets more time pass. That
 * extra time matters, because a tween that wrongly survived would show itself only by moving its
 * target or calling back later. The numbers from Kill and ActiveCount also show that a sequence
 * counts as one tween, with its children inside it.
 */
#include <memory>

#include "TweenFixture.h"

namespace engine::testing {
namespace {

using Killing = TweenFixture;

constexpr int64_t kStarPopIn = 2226677;

TEST_F(Killing, ById) {
  Transform& a = MakeObject("a").transform();
  Transform& b = MakeObject("b").transform();
  Transform& c = MakeObject("c").transform();
  int completions = 0;
  Tweens::Scale(a, 2.0f, 1.0f).SetId(kStarPopIn).OnComplete([&] { ++completions; });
  // The id sits on the sequence, not on the scale inside it. Killing the sequence must therefore
  // stop b as well, 0.4 s into its one-second leg.
  Tweens::Sequence(SceneOwned).AppendInterval(0.1f).Append(Tweens::Scale(b, 2.0f, 1.0f)).SetId(kStarPopIn);
  Tweens::Scale(c, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  Seconds(0.5);
  // Two are the tween on a and the sequence; the child scale is not counted separately. The tween
  // on c has no id and runs on.
  EXPECT_EQ(Tweens::Kill(kStarPopIn), 2);
  const float stoppedAt = a.localScale().x;
  Seconds(1);
  EXPECT_EQ(a.localScale().x, stoppedAt);  // left where it was, not completed
  EXPECT_LT(b.localScale().x, 2.0f);
  EXPECT_NEAR(c.localScale().x, 2.0f, kNear);
  // Only c's completion counts: a killed tween does not call its OnComplete.
  EXPECT_EQ(completions, 1);
}

TEST_F(Killing, ByTargetTakesItsSequencesToo) {
  GameObject& racer = MakeObject("racer");
  Transform& other = MakeObject("other").transform();
  bool completed = false;
  Tweens::Move(racer.transform(), {0, 0, 5}, 1.0f).OnComplete([&] { completed = true; });
  // Only the second leg targets the racer, and it would not begin until 1 s. The kill at 0.25 s
  // must still find it and take the whole sequence, including the leg that moves `other`.
  Tweens::Sequence(SceneOwned)
      .Append(Tweens::MoveX(other, 1.0f, 1.0f))
      .Append(Tweens::Scale(racer.transform(), 2.0f, 1.0f));
  const Tween untouched = Tweens::MoveX(other, 3.0f, 1.0f);
  float fov = 60;
  Tweens::Float(
      racer, [&] { return fov; }, [&](float v) { fov = v; }, 30.0f, 1.0f);
  Seconds(0.25);
  // The three are the move, the sequence and the float tween that has the racer as its owner.
  EXPECT_EQ(Tweens::Kill(racer), 3);  // the game object overload also finds its transform's tweens
  Seconds(1);
  EXPECT_FALSE(completed);
  EXPECT_LT(racer.transform().position().z, 5.0f);
  EXPECT_GT(fov, 30.0f);
  EXPECT_FALSE(untouched.IsActive());  // it completed
  // The killed sequence was also driving this x, towards 1; with it gone, the separate tween alone
  // decides the end value.
  EXPECT_NEAR(other.position().x, 3.0f, kNear);
  EXPECT_EQ(Tweens::Kill(racer.transform()), 0);
}

TEST_F(Killing, FromCallbacksIsSafe) {
  Transform& a = MakeObject("a").transform();
  Transform& b = MakeObject("b").transform();
  int calls = 0;
  // The first tween to finish kills everything, itself and a tween later in the same pass included.
  Tweens::DelayedCall(SceneOwned, 0.5f, [&] {
    ++calls;
    // This kills the tween whose callback is running, and the Kill after it looks for a target
    // whose tweens have just been killed. Neither may upset the pass over the tweens that is still
    // under way.
    Tweens::KillAll();
    Tweens::Kill(a);
  });
  Tweens::DelayedCall(SceneOwned, 0.5f, [&] { ++calls; });
  Tweens::MoveX(a, 1.0f, 2.0f).OnComplete([&] { ++calls; });
  Tweens::MoveX(b, 1.0f, 0.5f).OnComplete([&] { Tweens::Kill(b); });
  Seconds(3);
  // The second delayed call is due at the same 0.5 s but was killed by the first, and the move on
  // a would have finished only at 2 s.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Killing, ByHandleCancelsADelayedCall) {
  bool fired = false;
  const Tween call = Tweens::DelayedCall(SceneOwned, 0.5f, [&] { fired = true; }).SetRealTime();
  EXPECT_TRUE(call.IsActive());
  Seconds(0.25);
  call.Kill();
  EXPECT_FALSE(call.IsActive());
  Seconds(1);
  EXPECT_FALSE(fired);
  call.Kill();  // a stale handle does nothing
  // A default-made handle refers to no tween and reports itself inactive.
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(Killing, DestroyedTargetStopsSilently) {
  GameObject& wall = MakeObject("wall");
  GameObject& gate = MakeObject("gate");
  bool completed = false;
  Tweens::MoveY(wall.transform(), 3.0f, 1.0f).OnComplete([&] { completed = true; });
  // An endless sequence never finishes by itself, so the final count of 0 can come only from the
  // destruction of its target.
  Tweens::Sequence(SceneOwned)
      .Append(Tweens::MoveY(gate.transform(), 1.0f, 1.0f))
      .SetLoops(kLoopForever)
      .OnComplete([&] { completed = true; });
  Tweens::Path(wall.transform(), {{0, 0, 1}, {0, 0, 2}}, 1.0f).OnWaypoint([&](int) {});
  Seconds(0.25);
  Destroy(wall);
  Destroy(gate);
  // Takes the clock to about 1.25 s, past the end of the wall's one-second tweens, so a completion
  // that was still pending would have shown.
  Seconds(1);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Killing, DestroyedTargetOfAFloatTween) {
  GameObject& owner = MakeObject("label");
  // Both lambdas share ownership of the value, so it does not depend on the owner's life and
  // `writes` alone shows when the tween stops.
  auto alpha = std::make_shared<float>(1.0f);
  int writes = 0;
  Tweens::Float(
      owner, [alpha] { return *alpha; },
      [alpha, &writes](float v) {
        *alpha = v;
        ++writes;
      },
      0.0f, 1.0f);
  Frames(3);
  Destroy(owner);
  Frames(1);  // the destroy lands at the end of this frame
  // Taken after the frame in which the destroy lands, since the tween may still write during that
  // frame.
  const int before = writes;
  Frames(10);
  EXPECT_EQ(writes, before);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::testing
