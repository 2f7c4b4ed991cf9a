#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

using Sequences = TweenFixture;

// Two legs on world x, looping forever: each leg keeps its own out-quad, the sequence is linear,
// and every loop replays from the x the object had when the sequence first started.
TEST_F(Sequences, RestartLoopsReplayEveryLegFromTheFirstStart) {
  Transform& t = MakeObject().transform();
  t.SetPosition({0.2f, 0, 0});
  Tweens::Sequence(SceneOwned)
      .Append(Tweens::MoveX(t, 1.0f, 1.0f))
      .Append(Tweens::MoveX(t, -1.0f, 1.0f))
      .SetLoops(kLoopForever);
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // the legs belong to the sequence now
  Seconds(0.5);
  EXPECT_NEAR(t.position().x, 0.2f + 0.8f * 0.75f, kNear);
  Seconds(1.0);
  EXPECT_NEAR(t.position().x, 1.0f - 2.0f * 0.75f, kNear);
  Seconds(1.0);  // half-way through the second loop's first leg: from 0.2 again, not from -1
  EXPECT_NEAR(t.position().x, 0.2f + 0.8f * 0.75f, kNear);
  Seconds(1.5);
  EXPECT_NEAR(t.position().x, -1.0f, kNear);
}

TEST_F(Sequences, IntervalsAndCallbacksRunInTimelineOrder) {
  Transform& t = MakeObject().transform();
  auto note = [&](const char* what) {
    log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount()));
  };
  Tweens::Sequence(SceneOwned)
      .AppendCallback([&] { note("first"); })
      .AppendInterval(0.5f)
      .Append(Tweens::Scale(t, 3.0f, 0.5f).OnComplete([&] { note("scaled"); }))
      .AppendCallback([&] { note("last"); })
      .OnComplete([&] { note("done"); });
  Seconds(0.5);
  EXPECT_NEAR(t.localScale().x, 1.0f, kNear);
  Seconds(1);
  EXPECT_NEAR(t.localScale().x, 3.0f, kNear);
  EXPECT_EQ(log, (std::vector<std::string>{"first@1", "scaled@60", "last@60", "done@60"}));
}

TEST_F(Sequences, CallbacksRunOnceEveryLoopEvenWhenAStepPassesSeveralLoops) {
  int calls = 0;
  Tweens::Sequence(SceneOwned).AppendInterval(0.01f).AppendCallback([&] { ++calls; }).SetLoops(5);
  Frames(1);  // 1/60 s is more than one loop of 0.01 s
  EXPECT_EQ(calls, 1);
  Frames(2);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Sequences, ChildDelayCountsTowardsItsSlot) {
  Transform& t = MakeObject().transform();
  Tweens::Sequence(SceneOwned).Append(Tweens::MoveZ(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
  Seconds(0.5);
  EXPECT_EQ(t.position().z, 0.0f);
  Seconds(0.25);
  EXPECT_NEAR(t.position().z, 0.5f, kNear);
}

TEST_F(Sequences, YoyoSequencePlaysItsLegsBackwards) {
  Transform& t = MakeObject().transform();
  Tweens::Sequence(SceneOwned)
      .Append(Tweens::MoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear))
      .Append(Tweens::MoveY(t, 1.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Seconds(2.5);  // back through the y leg
  EXPECT_NEAR(t.position().x, 1.0f, kNear);
  EXPECT_NEAR(t.position().y, 0.5f, kNear);
  Seconds(1.0);  // back through the x leg
  EXPECT_NEAR(t.position().x, 0.5f, kNear);
  EXPECT_NEAR(t.position().y, 0.0f, kNear);
  Seconds(0.5);
  EXPECT_NEAR(t.position().x, 0.0f, kNear);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Sequences, EndlessSpinByDirectEulerRestarts) {
  Transform& t = MakeObject().transform();
  Tweens::Sequence(SceneOwned)
      .Append(Tweens::Rotate(t, {0, 360, 0}, 2.0f, RotateMode::Beyond360).SetEase(Ease::Linear))
      .SetLoops(kLoopForever);
  Seconds(0.5);
  EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-2f);
  Seconds(4.5);  // two and a half turns
  EXPECT_NEAR(t.eulerAngles().y, 180.0f, 1e-2f);
}

TEST_F(Sequences, CannotBeFilledOnceStarted) {
  Transform& t = MakeObject().transform();
  Tween sequence = Tweens::Sequence(SceneOwned).AppendInterval(1.0f);
  Frames(1);
  const Tween late = Tweens::MoveX(t, 1.0f, 0.5f);
  BeginLogCapture();
  sequence.Append(late);
  EXPECT_NE(EndLogCapture().find("before its first update"), std::string::npos);
  EXPECT_EQ(Tweens::ActiveCount(), 2);  // the late tween still runs on its own
  Seconds(0.5);
  EXPECT_NEAR(t.position().x, 1.0f, kNear);
}

}  // namespace
}  // namespace engine::testing
