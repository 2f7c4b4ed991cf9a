/*
 * Puts small logging components into the fixture's scene, steps whole frames and compares the
 * shared log with the exact hook order expected. The scenarios cover creation, scene loading,
 * activation, spawning in mid-frame, destruction, delayed destruction and fixed steps under a time
 * scale. Many tests run one frame and clear the log first, so that Start is out of the way and
 * only the behaviour in question is compared. Objects that may die are watched through Ref, which
 * reads false once its target is gone, since a plain C++ reference would dangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

class Lifecycle : public EngineFixture {};

TEST_F(Lifecycle, FirstFrameRunsInTheEngineOrder) {
  scene().CreateObject("a").AddComponent<Recorder>([&](Recorder& r) { r.log = &log; });
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable"}));  // at creation, with fields set first
  Frames(1);
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

// Routines are resumed after every Update of the frame and before any LateUpdate, so a routine sees
// what this frame's updates did and a LateUpdate sees what the routine did.
TEST_F(Lifecycle, RoutinesResumeBetweenUpdateAndLateUpdate) {
  struct Looping : Behaviour<Looping> {
    Log* log = nullptr;
    Routine Loop() {
      for (;;) {
        co_await NextFrame();
        log->push_back("routine");
      }
    }
    void Start() override { StartRoutine(Loop()); }
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
  };
  scene().CreateObject("a").AddComponent<Looping>([&](Looping& l) { l.log = &log; });
  Frames(1);
  // The first frame holds Start, which launches the loop, so it is thrown away and only two steady
  // frames are compared.
  log.clear();
  Frames(2);
  EXPECT_EQ(log, (Log{"Update", "routine", "LateUpdate", "Update", "routine", "LateUpdate"}));
}

TEST_F(Lifecycle, SceneBuiltObjectsWakeInCreationOrderAfterTheBuilder) {
  engine.scenes().Register("Built", [&](Scene& s) {
    s.CreateObject("one").AddComponent<Recorder>([&](Recorder& r) { r.log = &log, r.label = "one"; });
    EXPECT_TRUE(log.empty()) << "no lifecycle call while the builder fills the scene";
    s.CreateObject("two").AddComponent<Recorder>([&](Recorder& r) { r.log = &log, r.label = "two"; });
  });
  // Only the second of the two frames gives the built objects Start and their updates. The
  // expected log is grouped by hook, not by object: both Starts come before the first FixedUpdate,
  // and so on.
  engine.scenes().Load("Built");
  Frames(2);  // the load lands at the end of the first frame
  EXPECT_EQ(log, (Log{"one:Awake", "one:OnEnable", "two:Awake", "two:OnEnable", "one:Start", "two:Start",
                      "one:FixedUpdate", "two:FixedUpdate", "one:Update", "two:Update", "one:LateUpdate",
                      "two:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenActivatedAndSleepsWhenDeactivated) {
  GameObject& parent = scene().CreateObject("parent");
  // The parent is switched off before the child exists, so the child is inactive through its
  // parent from the start and its Awake is held back.
  parent.SetActive(false);
  GameObject& child = scene().CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>([&](Recorder& r) { r.log = &log; });
  Frames(1);
  EXPECT_TRUE(log.empty());
  // Activation wakes the child inside the call; no frame has to pass before the log is checked.
  parent.SetActive(true);
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable"}));
  log.clear();
  parent.SetActive(false);
  Frames(1);
  EXPECT_EQ(log, (Log{"r:OnDisable"})) << "Start waits while the object is inactive";
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdatesButKeepsItsObject) {
  auto& recorder = scene().CreateObject("a").AddComponent<Recorder>([&](Recorder& r) { r.log = &log; });
  Frames(1);
  log.clear();
  recorder.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(log, (Log{"r:OnDisable"}));
  // Enabling again calls OnEnable at once and does not repeat Awake.
  recorder.SetEnabled(true);
  EXPECT_EQ(log, (Log{"r:OnDisable", "r:OnEnable"}));
}

TEST_F(Lifecycle, ComponentsSpawnedDuringUpdateActFromTheNextFrame) {
  struct Spawner : Behaviour<Spawner> {
    Log* log = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      // Without this flag the second frame would spawn another recorder and its calls would mix
      // into the log.
      done = true;
      CreateObject("spawned").AddComponent<Recorder>([this](Recorder& r) { r.log = log; });
    }
  };
  scene().CreateObject("spawner").AddComponent<Spawner>([&](Spawner& s) { s.log = &log; });
  Frames(1);
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable"})) << "no LateUpdate before its Start";
  Frames(1);
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  struct SelfDestroyer : Behaviour<SelfDestroyer> {
    // Set only after the first frame, so that every component has had its Start before the object
    // destroys itself.
    bool armed = false;
    void Update() override {
      if (armed) Destroy(gameObject());
    }
  };
  // Added after the doomed object: sees it during the rest of the frame.
  struct Watcher : Behaviour<Watcher> {
    Log* log = nullptr;
    Ref<GameObject> watched;
    void Update() override { log->push_back(std::string("watcher:Update ") + (watched ? "alive" : "gone")); }
    void LateUpdate() override {
      log->push_back(std::string("watcher:LateUpdate ") + (watched ? "alive" : "gone"));
    }
  };
  GameObject& object = scene().CreateObject("doomed");
  object.AddComponent<Recorder>([&](Recorder& r) { r.log = &log; });
  auto& destroyer = object.AddComponent<SelfDestroyer>();
  GameObject& child = scene().CreateObject("child", &object.transform());
  child.AddComponent<Recorder>([&](Recorder& r) { r.log = &log, r.label = "child"; });
  scene().CreateObject("watcher").AddComponent<Watcher>([&](Watcher& w) {
    w.log = &log;
    w.watched = &object;
  });
  // Taken while both objects are alive; after the destroying frame these are the only handles to
  // them that may still be read.
  Ref<GameObject> ref(object), childRef(child);
  Frames(1);
  log.clear();
  destroyer.armed = true;
  Frames(1);
  // The whole frame runs with the object in it, then the subtree is disabled and destroyed.
  EXPECT_EQ(log, (Log{"r:FixedUpdate", "child:FixedUpdate", "r:Update", "child:Update",
                      "watcher:Update alive", "r:LateUpdate", "child:LateUpdate", "watcher:LateUpdate alive",
                      "r:OnDisable", "child:OnDisable", "r:OnDestroy", "child:OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children go with their parent";
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (Log{"watcher:Update gone", "watcher:LateUpdate gone"}));
  // Only the watcher's object is left.
  EXPECT_EQ(scene().objects().size(), 1u);
}

TEST_F(Lifecycle, DestroysRequestedFromOnDestroyAreApplied) {
  // Each takes the next one down with it, as a racer takes its trail and its trail its sparks.
  struct Chain : Behaviour<Chain> {
    Ref<GameObject> nextObject;
    Ref<Component> nextComponent;
    void OnDestroy() override {
      // Either link may be empty: the racer names only an object, the trail names an object and a
      // component, and the sparks carry no Chain at all.
      if (nextObject) Destroy(*nextObject);
      if (nextComponent) Destroy(*nextComponent);
    }
  };
  GameObject& racer = scene().CreateObject("racer");
  GameObject& trail = scene().CreateObject("trail");
  GameObject& sparks = scene().CreateObject("sparks");
  GameObject& board = scene().CreateObject("board");
  auto& badge = board.AddComponent<Recorder>([&](Recorder& r) { r.log = &log, r.label = "badge"; });
  racer.AddComponent<Chain>([&](Chain& c) { c.nextObject = &trail; });
  trail.AddComponent<Chain>([&](Chain& c) {
    c.nextObject = &sparks;
    c.nextComponent = &badge;
  });
  Ref<GameObject> trailRef(trail), sparksRef(sparks), boardRef(board);
  Ref<Recorder> badgeRef(badge);
  Frames(1);
  log.clear();
  // One request starts it all: the racer's OnDestroy asks for the trail, whose OnDestroy asks for
  // the sparks and the badge. A single frame must settle the whole chain.
  Destroy(racer);
  Frames(1);
  EXPECT_FALSE(trailRef);
  EXPECT_FALSE(sparksRef) << "a destroy asked for by a destroy asked for by OnDestroy";
  EXPECT_FALSE(badgeRef);
  EXPECT_TRUE(boardRef);
  // The badge still gets its full frame, because the request that reaches it is only made at the
  // end of that frame. Its object, the board, stays.
  EXPECT_EQ(log, (Log{"badge:FixedUpdate", "badge:Update", "badge:LateUpdate", "badge:OnDisable",
                      "badge:OnDestroy"}));
  EXPECT_EQ(scene().objects().size(), 1u);
}

struct DelayedDestroy {
  const char* name;
  bool realTime;
  float timeScale;
  int framesToGo;  // of 1/60 s real time; 0: never
};
// Lets GoogleTest print a case by its name instead of its raw bytes.
void PrintTo(const DelayedDestroy& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class DelayedDestroys : public EngineFixture, public ::testing::WithParamInterface<DelayedDestroy> {};

// Half a second: of game time for Destroy, of real time for DestroyRealtime.
TEST_P(DelayedDestroys, CountTheirOwnClock) {
  const DelayedDestroy& c = GetParam();
  GameObject& object = scene().CreateObject("later");
  Ref<GameObject> ref(object);
  Time::SetTimeScale(c.timeScale);
  c.realTime ? DestroyRealtime(object, 0.5f) : Destroy(object, 0.5f);
  // The frozen case can only be checked by waiting: 240 frames are four real seconds, eight times
  // the delay, and the object must still be there.
  if (c.framesToGo == 0) {
    Frames(240);
    EXPECT_TRUE(ref);
    return;
  }
  // Stopping one frame short pins the destroy to an exact frame, so both an early and a late one
  // fail.
  Frames(c.framesToGo - 1);
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
}

// Half a game second at half speed advances 1/120 s a frame and takes 60 frames; half a real
// second takes 30 at any scale.
INSTANTIATE_TEST_SUITE_P(Clocks, DelayedDestroys,
                         ::testing::Values(DelayedDestroy{"GameTime", false, 1.0f, 30},
                                           DelayedDestroy{"GameTimeAtHalfSpeed", false, 0.5f, 60},
                                           DelayedDestroy{"GameTimeFrozen", false, 0.0f, 0},
                                           DelayedDestroy{"RealTimeAtHalfSpeed", true, 0.5f, 30},
                                           DelayedDestroy{"RealTimeFrozen", true, 0.0f, 30},
                                           DelayedDestroy{"RealTimeAtDoubleSpeed", true, 2.0f, 30}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Lifecycle, ADelayedDestroyBelongsToItsObject) {
  engine.scenes().Register("Next", [](Scene&) {});
  GameObject& sound = scene().CreateObject("sound");
  sound.DontDestroyOnLoad();
  sound.SetActive(false);
  GameObject& other = scene().CreateObject("other");
  Ref<GameObject> soundRef(sound), otherRef(other);
  DestroyRealtime(sound, 0.5f);
  Destroy(other, 0.5f);
  // Overrides the half-second countdown started just above: the object goes at the end of the next
  // frame, and its countdown must not linger.
  Destroy(other);
  engine.scenes().Load("Next");
  Frames(1);
  EXPECT_FALSE(otherRef);
  // Delayed destroys run as routines, so this count shows the countdowns still pending; the one
  // left is the sound's.
  EXPECT_EQ(engine.routines().Count(), 1u) << "the countdown of a destroyed object goes with it";
  // With the frame already run this makes 30 frames, exactly the half second.
  Frames(29);
  EXPECT_FALSE(soundRef) << "inactive, and moved to the next scene, it still goes on time";
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
  struct StepCounter : Behaviour<StepCounter> {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto& counter = scene().CreateObject("c").AddComponent<StepCounter>();
  Frames(1);  // Start
  counter.steps = 0;
  Frames(60);
  EXPECT_EQ(counter.steps, 60) << "exactly one physics step per virtual 1/60 s frame";
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(counter.steps, 60);
  Time::SetTimeScale(0.5f);
  Frames(60);
  // At half speed a fixed step falls due every second frame, so 60 frames add 30 to the 60 counted
  // before; the frozen frames added none.
  EXPECT_EQ(counter.steps, 90);
}

}  // namespace
}  // namespace engine::testing
