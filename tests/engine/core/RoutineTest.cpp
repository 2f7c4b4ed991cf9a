#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

struct Waiter : Behaviour<Waiter> {
  std::vector<std::string> marks;
  Routine GameWait(double seconds) {
    co_await Seconds(seconds);
    marks.push_back("game");
  }
  Routine RealWait(double seconds) {
    co_await RealSeconds(seconds);
    marks.push_back("real");
  }
  Routine Child() {
    co_await NextFrame();
    marks.push_back("child");
  }
  Routine Parent() {
    marks.push_back("parent-start");
    co_await Child();
    marks.push_back("parent-end");
  }
  Routine Forever() {
    while (true) {
      co_await NextFrame();
      marks.push_back("tick");
    }
  }
};

class Routines : public EngineFixture {
 protected:
  Waiter& waiter = scene().CreateObject("w").AddComponent<Waiter>();
  using Marks = std::vector<std::string>;
};

TEST_F(Routines, GameSecondsCountFramesOfTheVirtualClock) {
  waiter.StartRoutine(waiter.GameWait(1.0));
  Frames(59);
  EXPECT_TRUE(waiter.marks.empty());
  Frames(1);
  EXPECT_EQ(waiter.marks, Marks{"game"});
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  waiter.StartRoutine(waiter.GameWait(0.5));
  waiter.StartRoutine(waiter.RealWait(0.5));
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(waiter.marks, Marks{"real"});
  Time::SetTimeScale(1);
  Frames(31);
  EXPECT_EQ(waiter.marks, (Marks{"real", "game"}));
}

TEST_F(Routines, AwaitingARoutineRunsItAsAChild) {
  waiter.StartRoutine(waiter.Parent());
  EXPECT_EQ(waiter.marks, Marks{"parent-start"}) << "runs at once up to its first wait";
  Frames(3);
  EXPECT_EQ(waiter.marks, (Marks{"parent-start", "child", "parent-end"}));
}

TEST_F(Routines, StoppedHandleAndDestroyedOwnerEndTheRoutine) {
  RoutineHandle handle = waiter.StartRoutine(waiter.Forever());
  Frames(2);
  EXPECT_EQ(waiter.marks.size(), 2u);
  waiter.StopRoutine(handle);
  EXPECT_FALSE(handle.IsRunning());
  Frames(2);
  EXPECT_EQ(waiter.marks.size(), 2u);

  waiter.StartRoutine(waiter.Forever());
  EXPECT_EQ(engine.routines().Count(), 1u);
  Destroy(waiter.gameObject());
  Frames(2);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutines) {
  waiter.StartRoutine(waiter.Forever());
  Frames(1);
  waiter.gameObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(waiter.marks.size(), 1u);
}

TEST_F(Routines, UntilChecksOncePerFrameFromTheNextFrame) {
  bool open = true;
  int checks = 0;
  auto wait = [&]() -> Routine {
    co_await Until([&] { return ++checks, open; });
    waiter.marks.push_back("through");
  };
  waiter.StartRoutine(wait());
  EXPECT_EQ(checks, 0);
  Frames(1);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(waiter.marks, Marks{"through"});
}

}  // namespace
}  // namespace engine::testing
