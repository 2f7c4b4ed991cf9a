/*
 * Checks when routines resume and what brings them to an end. A test starts a coroutine through
 * the Waiter component, or directly on the engine's routine list, steps the clock with Frames and
 * reads the marks the coroutine left behind. Stopping the handle, destroying or deactivating the
 * owner, stopping an awaiting parent and replacing the scene must each end a routine. Another
 * group covers lifetime: a coroutine made from a capturing lambda reads its captures from the
 * lambda object, which therefore has to live as long as the routine does.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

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
    // The parent resumes only after the child has run to its end, which puts its last mark after
    // the child's.
    co_await Child();
    marks.push_back("parent-end");
  }
  Routine MarkDone() {
    co_await NextFrame();
    marks.push_back("done");
  }
  // Never finishes by itself, so when the ticks stop it is because something outside ended the
  // routine.
  Routine Forever() {
    while (true) {
      co_await NextFrame();
      marks.push_back("tick");
    }
  }
};

class Routines : public EngineFixture {
 protected:
  // Initialised after the EngineFixture base has been constructed, so scene() can already be used
  // here, and each test gets a Waiter without marks.
  Waiter& waiter = scene().CreateObject("w").AddComponent<Waiter>();
  using Marks = std::vector<std::string>;
};

TEST_F(Routines, GameSecondsCountFramesOfTheVirtualClock) {
  waiter.StartRoutine(waiter.GameWait(1.0));
  // 59 frames are 0.983 s, just short of the wait; the sixtieth completes the second.
  Frames(59);
  EXPECT_TRUE(waiter.marks.empty());
  Frames(1);
  EXPECT_EQ(waiter.marks, Marks{"game"});
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  waiter.StartRoutine(waiter.GameWait(0.5));
  waiter.StartRoutine(waiter.RealWait(0.5));
  Time::SetTimeScale(0);
  // Two seconds of real time, four times the wait, of which none reaches the game clock.
  Frames(120);
  EXPECT_EQ(waiter.marks, Marks{"real"});
  Time::SetTimeScale(1);
  // The game wait still needs its full 0.5 s, or 30 frames at normal speed; 31 leaves one spare.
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
  // Exactly one: the routine stopped above is no longer counted.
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
  auto wait = [&]() -> Routine {
    // The comma operator counts the call and then returns open. The condition holds from the
    // start, yet must not be asked until the next frame.
    co_await Until([&] { return ++checks, open; });
    waiter.marks.push_back("through");
  };
  waiter.StartRoutine(wait);
  EXPECT_EQ(checks, 0);
  Frames(1);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(waiter.marks, Marks{"through"});
}

// A free coroutine takes its arguments by value, so they live in its own frame.
Routine MarkLater(std::vector<std::string>* marks, std::string mark, int frames = 1) {
  // Each pass gives up one frame, so with frames = 2 the mark comes on the second resume. The
  // vector is passed as a pointer and must outlive the routine.
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  marks->push_back(mark);
}

struct RoutineSource {
  const char* name;
  bool accepted;
  std::function<void(Waiter&)> start;  // starts a routine that marks "done" a frame later
};
void PrintTo(const RoutineSource& c, std::ostream* os) { *os << c.name; }

class RoutineSources : public Routines, public ::testing::WithParamInterface<RoutineSource> {};

// Only a lambda with captures called in place leaves the routine reading a dead object.
TEST_P(RoutineSources, OnlyFormsThatKeepTheirStateAliveAreAccepted) {
  if (GetParam().accepted) {
    GetParam().start(waiter);
    Frames(2);
    EXPECT_EQ(waiter.marks, Marks{"done"});
  } else {
    // The refusal comes when the routine is started, before any frame could resume it, and leaves
    // nothing in the routine list.
    EXPECT_THROW(GetParam().start(waiter), std::logic_error);
    EXPECT_EQ(engine.routines().Count(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RoutineSources,
    ::testing::Values(RoutineSource{"MemberCoroutine", true, [](Waiter& w) { w.StartRoutine(w.MarkDone()); }},
                      RoutineSource{
                          "FreeFunctionByValue", true,
                          [](Waiter& w) { w.StartRoutine(MarkLater(&w.marks, std::string("done"))); }},
                      RoutineSource{"LambdaPassedItself", true,
                                    [](Waiter& w) {
                                      // Handed over without being called, so the engine can keep
                                      // the lambda, with its captures, for as long as the routine
                                      // runs.
                                      w.StartRoutine([&w, mark = std::string("done")]() -> Routine {
                                        co_await NextFrame();
                                        w.marks.push_back(mark);
                                      });
                                    }},
                      RoutineSource{"CapturelessLambdaCalledInPlace", true,
                                    [](Waiter& w) {
                                      // Without captures there is nothing to lose. The pointer is
                                      // a parameter, and parameters are copied into the
                                      // coroutine's own frame.
                                      w.StartRoutine([](Waiter* self) -> Routine {
                                        co_await NextFrame();
                                        self->marks.push_back("done");
                                      }(&w));
                                    }},
                      RoutineSource{"CapturingLambdaCalledInPlace", false,
                                    [](Waiter& w) {
                                      // The trailing call makes the routine from a temporary
                                      // lambda that dies at the end of this statement. After
                                      // NextFrame the body would read w and mark out of that dead
                                      // object, so this form must be refused.
                                      w.StartRoutine([&w, mark = std::string("done")]() -> Routine {
                                        co_await NextFrame();
                                        w.marks.push_back(mark);
                                      }());
                                    }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Routines, ALambdaStartedFromAHookOutlivesTheHook) {
  struct Announcer : Behaviour<Announcer> {
    std::vector<std::string> said;
    void Start() override {
      // Everything here, the lambda object included, is gone when Start returns.
      auto lap = std::make_unique<std::string>("lap 2");
      // The captured unique_ptr makes the lambda impossible to copy, so it has to be moved all the
      // way into the engine's keeping.
      StartRoutine([this, lap = std::move(lap)]() -> Routine {
        co_await engine::Seconds(0.5);  // the fixture's Seconds would hide it
        said.push_back(*lap);
        // A second wait, so the captured string is read again on a later resume and not just once.
        co_await NextFrame();
        said.push_back(*lap + " again");
      });
    }
  };
  auto& announcer = scene().CreateObject("announcer").AddComponent<Announcer>();
  // One frame for Start, thirty for the 0.5 s and one for NextFrame.
  Frames(32);
  EXPECT_EQ(announcer.said, (Marks{"lap 2", "lap 2 again"}));
  EXPECT_EQ(engine.routines().Count(), 0u) << "the lambda is freed with its routine";
}

TEST_F(Routines, StoppingAParentStopsTheRoutineItAwaits) {
  RoutineHandle parent = waiter.StartRoutine([this]() -> Routine {
    // The awaited lambda lives in this routine's frame, so the child must not outlive it.
    auto ticks = [this, tick = std::string("tick")]() -> Routine {
      while (true) {
        co_await NextFrame();
        waiter.marks.push_back(tick);
      }
    };
    co_await ticks();
  });
  Frames(2);
  EXPECT_EQ(waiter.marks.size(), 2u);
  // Only the parent's handle is known here. The child it awaits must stop with it, or it would go
  // on reading a lambda that was freed with the parent's frame.
  waiter.StopRoutine(parent);
  Frames(2);
  EXPECT_EQ(waiter.marks.size(), 2u);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(Routines, OwnerlessRoutinesEndWithTheSceneTheyStartedIn) {
  engine.scenes().Register("Next", [](Scene&) {});
  Marks marks;
  // The empty second argument means no owner, so no object's end can stop this routine; only the
  // scene ties it down.
  engine.routines().Start(MarkLater(&marks, "old scene", 2), {});
  engine.scenes().Load("Next");
  Frames(1);  // the load lands at the end of this frame, before the routine's second turn
  // The same two-frame routine started after the load. It finishes, which shows that the change of
  // scene ended the first one and not the lack of an owner.
  engine.routines().Start(MarkLater(&marks, "new scene", 2), {});
  Frames(3);
  EXPECT_EQ(marks, Marks{"new scene"});
  EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace
}  // namespace engine::testing
