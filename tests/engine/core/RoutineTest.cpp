/*
 * Runs coroutines on a component and checks when they resume, what ends them and how long the data
 * they read stays alive. StartRoutine runs a routine at once up to its first wait, and stepping
 * frames carries it on from there. Each routine leaves marks in a vector, so the tests compare
 * both order and number of turns. The engine's routine count shows whether ended routines have
 * really been removed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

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
  Routine MarkDone() {
    co_await NextFrame();
    marks.push_back("done");
  }
  // Leaves one mark a frame and never finishes, so the number of marks tells how many frames it
  // was resumed in.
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
  // A second is 60 frames of 1/60 s: after 59 the wait must still hold, and the next one ends it.
  Frames(59);
  EXPECT_TRUE(waiter.marks.empty());
  Frames(1);
  EXPECT_EQ(waiter.marks, Marks{"game"});
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  waiter.StartRoutine(waiter.GameWait(0.5));
  waiter.StartRoutine(waiter.RealWait(0.5));
  Time::SetTimeScale(0);
  // Two real seconds, far more than the half second either routine waits for, so only the frozen
  // game clock can be holding the other back.
  Frames(120);
  EXPECT_EQ(waiter.marks, Marks{"real"});
  Time::SetTimeScale(1);
  // Half a game second is 30 frames; one more is allowed.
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
  // The stopped routine is already gone from the count; only the new one is left.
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
  // The single mark is from the frame before the object was switched off.
  EXPECT_EQ(waiter.marks.size(), 1u);
}

TEST_F(Routines, UntilChecksOncePerFrameFromTheNextFrame) {
  bool open = true;
  int checks = 0;
  waiter.StartRoutine([](Waiter& self, int& counted, bool& gate) -> Routine {
    // The comma operator counts the check first and then returns the gate, so checks are counted
    // whether or not the gate is open.
    co_await Until([&] { return ++counted, gate; });
    self.marks.push_back("through");
  }(waiter, checks, open));
  // The gate is open from the start, yet starting the routine does not test it.
  EXPECT_EQ(checks, 0);
  Frames(1);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(waiter.marks, Marks{"through"});
}

// A free coroutine takes its arguments by value, so they live in its own frame.
Routine MarkLater(std::vector<std::string>* marks, std::string mark, int frames = 1) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  marks->push_back(mark);
}

// The forms that compile keep what the routine reads alive (a lambda with captures does not
// compile: RoutineCompileTest); each starts a routine that marks "done" a frame later.
TEST_F(Routines, EveryFormThatCompilesKeepsWhatItReads) {
  const struct {
    const char* name;
    std::function<void(Waiter&)> start;
  } forms[] = {
      {"MemberCoroutine", [](Waiter& w) { w.StartRoutine(w.MarkDone()); }},
      {"FreeFunctionByValue", [](Waiter& w) { w.StartRoutine(MarkLater(&w.marks, std::string("done"))); }},
      {"CapturelessLambdaCalledInPlace",
       [](Waiter& w) {
         // Everything the lambda needs is a parameter, which the routine's frame keeps.
         w.StartRoutine([](Waiter& self, std::string mark) -> Routine {
           co_await NextFrame();
           self.marks.push_back(mark);
         }(w, std::string("done")));
       }},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    // The forms share one waiter, so marks left by the previous form would make this one fail or
    // pass wrongly.
    waiter.marks.clear();
    form.start(waiter);
    Frames(2);
    EXPECT_EQ(waiter.marks, Marks{"done"});
  }
}

TEST_F(Routines, ALambdasParametersOutliveTheHookThatStartedIt) {
  struct Announcer : Behaviour<Announcer> {
    std::vector<std::string> said;
    void Start() override {
      // Everything here is gone when Start returns; the routine's parameters live in its frame.
      auto lap = std::make_unique<std::string>("lap 2");
      // The component is passed by reference because it owns the routine and outlives it; the text
      // is moved in, so the routine's frame becomes its owner.
      StartRoutine([](Announcer& self, std::unique_ptr<std::string> text) -> Routine {
        co_await engine::Seconds(0.5);  // the fixture's Seconds would hide it
        self.said.push_back(*text);
        co_await NextFrame();
        self.said.push_back(*text + " again");
      }(*this, std::move(lap)));
    }
  };
  auto& announcer = scene().CreateObject("announcer").AddComponent<Announcer>();
  // Start runs in the first frame, the half second takes 30 more and the final wait one, which
  // makes 32.
  Frames(32);
  EXPECT_EQ(announcer.said, (Marks{"lap 2", "lap 2 again"}));
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(Routines, StoppingAParentStopsTheRoutineItAwaits) {
  RoutineHandle parent = waiter.StartRoutine([](Waiter& self) -> Routine {
    // The child reads the parent's frame (its argument by reference), so it must not outlive it.
    co_await [](Waiter& owner, const std::string& tick) -> Routine {
      while (true) {
        co_await NextFrame();
        owner.marks.push_back(tick);
      }
    }(self, "tick");
  }(waiter));
  Frames(2);
  EXPECT_EQ(waiter.marks.size(), 2u);
  waiter.StopRoutine(parent);
  // A child left running would add marks here and read the string that went with its parent's
  // frame.
  Frames(2);
  EXPECT_EQ(waiter.marks.size(), 2u);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(Routines, OwnerlessRoutinesEndWithTheSceneTheyStartedIn) {
  engine.scenes().Register("Next", [](Scene&) {});
  Marks marks;
  // The empty second argument means no owner, so no component ends this routine. It waits twice:
  // with one wait it would leave its mark in the coming frame, before the load lands.
  engine.routines().Start(MarkLater(&marks, "old scene", 2), {});
  engine.scenes().Load("Next");
  Frames(1);  // the load lands at the end of this frame, before the routine's second turn
  engine.routines().Start(MarkLater(&marks, "new scene", 2), {});
  Frames(3);
  EXPECT_EQ(marks, Marks{"new scene"});
  // No routine may be left holding the pointer to the local marks.
  EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace
}  // namespace engine::testing
