/*
 * Checks how particles are emitted, aged, moved and drawn, and which random streams effects use.
 * The fixture's helper builds a system that emits only on request; a test then changes its
 * settings and either calls Emit or runs a known number of frames. Frames stand for time at 60 a
 * second, which turns rates, bursts and lifetimes into exact or tightly bounded counts. The
 * drawing test reads pixels back from rendered frames. The last two tests build engines of their
 * own, so that they can seed the shared stream before any system wakes.
 */
#include <gtest/gtest.h>

#include "../render/RenderFixture.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Random.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using testing::EngineFixture;
using testing::RenderFixture;

class ParticleSystemTest : public EngineFixture {
 protected:
  // A system that only emits when told to, so counts are exact.
  ParticleSystem& AddSystem(const std::string& name = "Effect", Transform* parent = nullptr) {
    GameObject& object = scene().CreateObject(name, parent);
    return object.AddComponent<ParticleSystem>([](ParticleSystem& s) {
      s.rateOverTime = 0;
      // Ten seconds is 600 frames, longer than any test here runs, so particles die of age only
      // where a test shortens this.
      s.startLifetime = 10;
      // Every system made here gets the same seed, which lets a test compare two of them particle
      // by particle.
      s.randomSeed = 7;
    });
  }
};

TEST_F(ParticleSystemTest, ClearEmptiesTheSystemAndItsChildrenUnlessToldNotTo) {
  ParticleSystem& parent = AddSystem("Parent");
  ParticleSystem& child = AddSystem("Child", &parent.transform());
  ParticleSystem& grandchild = AddSystem("Grandchild", &child.transform());
  grandchild.gameObject().SetActive(false);  // hidden effects are cleared too
  for (ParticleSystem* s : {&parent, &child, &grandchild}) s->Emit(4);

  // Clearing from the middle with false must leave both neighbours alone, the parent above and the
  // grandchild below.
  child.Clear(false);
  EXPECT_EQ(parent.particleCount(), 4);
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_EQ(grandchild.particleCount(), 4);

  // Refills the middle system, so that clearing from the top has something to remove at all three
  // levels.
  child.Emit(2);
  parent.Clear();
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_EQ(grandchild.particleCount(), 0);
  EXPECT_TRUE(parent.isPlaying()) << "clearing does not stop emission";
}

TEST_F(ParticleSystemTest, ACopyTakesTheSettingsButNotTheParticlesOrThePlayState) {
  ParticleSystem& original = AddSystem();
  original.bursts = {{0.25f, 3}};
  original.endColor = {0.1f, 0.2f, 0.3f, 0.4f};
  original.Emit(5);
  // Particles and a stopped state are both in place before the copy is made, so either one would
  // show if it were carried over.
  original.Stop();
  ParticleSystem* copy = Instantiate(original.gameObject()).GetComponent<ParticleSystem>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->particleCount(), 0);
  EXPECT_TRUE(copy->isPlaying()) << "plays on awake like a new system";
  EXPECT_EQ(copy->startLifetime, 10);
  ASSERT_EQ(copy->bursts.size(), 1u);
  EXPECT_EQ(copy->bursts[0].count, 3);
  EXPECT_EQ(copy->endColor, original.endColor);
  EXPECT_EQ(original.particleCount(), 5);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildren) {
  ParticleSystem& parent = AddSystem("Parent");
  ParticleSystem& child = AddSystem("Child", &parent.transform());
  parent.Stop();
  EXPECT_FALSE(child.isEmitting());
  EXPECT_FALSE(parent.IsAlive());
  // With false only the parent starts again; the child stays stopped until the plain Play below.
  parent.Play(false);
  EXPECT_TRUE(parent.isEmitting());
  EXPECT_FALSE(child.isEmitting());
  parent.Play();
  EXPECT_TRUE(child.isEmitting());

  child.Emit(3);
  parent.Stop();
  EXPECT_EQ(child.particleCount(), 3) << "stopping lets living particles play out";
  EXPECT_TRUE(parent.IsAlive());
  // Asked about itself alone, the parent has no particles and is not emitting. The call above is
  // true only because of the child's three particles.
  EXPECT_FALSE(parent.IsAlive(false));
  parent.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_FALSE(parent.IsAlive());
}

struct BurstCase {
  const char* name;
  float burstTime;
  float duration;
  bool looping;
  int frames;
  // A multiple of 5, because each burst in the test emits five particles and none of them dies
  // while it runs.
  int expected;
};
// Test lists show the case by its name.
void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }

// Takes AddSystem from the particle fixture and mixes in only the parameter interface, since the
// fixture already is a test class.
class ParticleBurstTest : public ParticleSystemTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBurstTest, FiresOncePerCycleWhenTheCycleTimePassesIt) {
  const BurstCase& c = GetParam();
  ParticleSystem& system = AddSystem();
  system.duration = c.duration;
  system.looping = c.looping;
  system.bursts = {{c.burstTime, 5}};
  system.Play();
  engine.RunFrames(c.frames);
  EXPECT_EQ(system.particleCount(), c.expected);
}

// A burst at 0.5 s falls on frame 30, so the cases use 29 and 31 to keep rounding in the summed
// time from deciding. After 91 frames, about 1.52 s, the bursts at 0.5 and 1.5 have fired: 10.
// With a cycle of 0.3 s, one second holds the starts at 0, 0.3, 0.6 and 0.9, so four bursts give
// 20.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleBurstTest,
                         ::testing::Values(BurstCase{"AtZeroOnTheFirstFrame", 0.0f, 1.0f, true, 1, 5},
                                           BurstCase{"NotBeforeItsTime", 0.5f, 1.0f, true, 29, 0},
                                           BurstCase{"AtItsTime", 0.5f, 1.0f, true, 31, 5},
                                           BurstCase{"AgainEachLoop", 0.5f, 1.0f, true, 91, 10},
                                           BurstCase{"ThreeLoopsInOneSecond", 0.0f, 0.3f, true, 60, 20},
                                           BurstCase{"OnceWithoutLooping", 0.5f, 1.0f, false, 200, 5}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ParticleSystemTest, NonLoopingSystemStopsEmittingAfterOneCycleAndEndsWhenItsParticlesDie) {
  ParticleSystem& system = AddSystem();
  system.looping = false;
  system.duration = 0.5f;
  system.rateOverTime = 60;
  system.startLifetime = 0.25f;
  system.Play();
  // One frame past the half-second cycle, so emission has ended while the youngest particles still
  // live; that is why the system still counts as playing.
  engine.RunFrames(31);
  EXPECT_FALSE(system.isEmitting());
  EXPECT_TRUE(system.isPlaying());
  const int left = system.particleCount();
  // Sixty a second living a quarter of a second makes about 15 alive at once; the bounds leave
  // room for the frames at either end.
  EXPECT_GT(left, 10);
  EXPECT_LE(left, 16);
  // Sixteen frames are about 0.267 s, just longer than the lifetime of 0.25 s, so even the last
  // particle is gone.
  engine.RunFrames(16);
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.isPlaying());
}

TEST_F(ParticleSystemTest, RateEmitsThatManyPerSecondAndParticlesDieAtTheirLifetime) {
  ParticleSystem& system = AddSystem();
  system.rateOverTime = 30;
  system.startLifetime = 0.49f;  // clear of the frame boundaries, so counts are exact
  system.Play();
  engine.RunFrames(15);
  EXPECT_EQ(system.particleCount(), 7);  // 7.5 due: the half carries over
  engine.RunFrames(45);
  // One particle is born every second frame and lives through 29 frames, so those aged 0, 2, up to
  // 28 frames are alive: 15.
  EXPECT_EQ(system.particleCount(), 15) << "a steady half-second's worth";

  system.Stop();
  // The newest particle is 29 frames old here, about 0.483 s and still under 0.49. Two more frames
  // take it to about 0.517 s.
  engine.RunFrames(29);
  EXPECT_GT(system.particleCount(), 0);
  engine.RunFrames(2);
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, LifetimeVariationShortensButNeverLengthens) {
  ParticleSystem& system = AddSystem();
  system.startLifetime = 2.0f;
  system.lifetimeVariation = 0.5f;
  system.Emit(200);
  // Both start outside the possible range, so the first particle replaces them.
  float shortest = 10, longest = 0;
  for (const auto& p : system.particles()) {
    shortest = std::min(shortest, p.lifetime);
    longest = std::max(longest, p.lifetime);
  }
  // Half of 2 s may be taken off, so lifetimes lie between 1 and 2. The inner bounds of 1.1 and
  // 1.9 show that the draws really spread over that range.
  EXPECT_GE(shortest, 1.0f);
  EXPECT_LT(shortest, 1.1f);
  EXPECT_LE(longest, 2.0f);
  EXPECT_GT(longest, 1.9f);
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheEmitterForwardAndFallWithGravity) {
  ParticleSystem& system = AddSystem();
  system.transform().SetPosition({1, 2, 3});
  system.transform().SetEulerAngles({0, 90, 0});  // forward is +x
  system.coneAngle = 0;
  system.startSpeed = 4;
  system.gravityModifier = 1;
  system.Emit(1);
  // Half a second of flight: x reaches 1 + 4 * 0.5 = 3, and an exact fall would bring y to about
  // 0.774. Moving in steps of a frame can shift y by about 0.04, which the tolerance of 0.1
  // allows.
  engine.RunFrames(30);
  ASSERT_EQ(system.particleCount(), 1);
  const glm::vec3 p = system.WorldPosition(system.particles()[0]);
  EXPECT_NEAR(p.x, 1 + 4 * 0.5f, 1e-3f);
  EXPECT_NEAR(p.z, 3, 1e-3f);
  EXPECT_NEAR(p.y, 2 - 0.5f * 9.81f * 0.25f, 0.1f);  // stepped, so close to the exact fall
  EXPECT_NEAR(system.particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, ConeKeepsDirectionsWithinItsAngle) {
  ParticleSystem& system = AddSystem();
  system.coneAngle = 30;
  system.startSpeed = 1;
  system.Emit(300);
  float widest = 0;
  // The emitter is not turned, so its forward is +z, and at speed 1 the velocity is a unit vector
  // whose z is the cosine of the angle from the axis. Changing the speed would break this measure.
  for (const auto& p : system.particles()) widest = std::max(widest, glm::degrees(std::acos(p.velocity.z)));
  EXPECT_LE(widest, 30.01f);
  EXPECT_GT(widest, 25.0f);
}

TEST_F(ParticleSystemTest, SizeAndColourBlendFromBirthToDeath) {
  ParticleSystem& system = AddSystem();
  system.startSize = 1;
  system.endSize = 3;
  system.startColor = {1, 0, 0, 1};
  system.endColor = {0, 0, 1, 0};
  EXPECT_FLOAT_EQ(system.SizeAt(0), 1);
  EXPECT_FLOAT_EQ(system.SizeAt(0.5f), 2);
  // Past the end of life the fraction is clamped: 2 gives the end size of 3, where a plain blend
  // would run on to 5.
  EXPECT_FLOAT_EQ(system.SizeAt(2), 3);
  const glm::vec4 half = system.ColorAt(0.5f);
  EXPECT_FLOAT_EQ(half.r, 0.5f);
  EXPECT_FLOAT_EQ(half.b, 0.5f);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesFollowTheirObject) {
  ParticleSystem& world = AddSystem("World");
  ParticleSystem& local = AddSystem("Local");
  local.worldSpace = false;
  for (ParticleSystem* s : {&world, &local}) {
    s->startSpeed = 0;
    // The particle has to be born before the object moves; the move is what separates the two
    // spaces.
    s->Emit(1);
    s->transform().SetPosition({5, 0, 0});
  }
  engine.RunFrames(1);
  EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 0, 1e-4f);
  EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 5, 1e-4f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndFrozenTimeFreezesThem) {
  ParticleSystem& a = AddSystem("A");
  ParticleSystem& b = AddSystem("B");
  for (ParticleSystem* s : {&a, &b}) {
    s->coneAngle = 40;
    s->rateOverTime = 20;
    s->Play();
  }
  engine.RunFrames(20);
  // Has to stop the test on a mismatch, because the loop below indexes both lists by the first
  // one's size.
  ASSERT_EQ(a.particleCount(), b.particleCount());
  for (size_t i = 0; i < a.particles().size(); ++i)
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);

  engine.time().timeScale = 0;
  // Twenty frames at 20 a second make 6.67 particles due, so there is a first one to look at. With
  // the time scale at 0 frames still run but no time passes for it.
  const glm::vec3 before = a.particles()[0].position;
  engine.RunFrames(5);
  EXPECT_EQ(a.particles()[0].position, before);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSystem& system = AddSystem();
  system.maxParticles = 8;
  // Asks for more than fits: 8 are made and the other 12 are dropped.
  system.Emit(20);
  EXPECT_EQ(system.particleCount(), 8);
}

using ParticleDrawTest = RenderFixture;

TEST_F(ParticleDrawTest, SpotFacesTheCameraAndIsHiddenBehindNearerGeometry) {
  if (!target) return;
  AddCamera({0, 0, 0});
  GameObject& object = scene().CreateObject("Spot");
  object.transform().SetPosition({0, 0, 6});
  object.transform().SetEulerAngles({0, 90, 0});  // a sideways emitter must still draw a round spot at us
  auto& system = object.AddComponent<ParticleSystem>([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.startSpeed = 0;
    s.startLifetime = 10;
    // Equal start and end values keep the picture independent of how old the particle is when the
    // frame is drawn.
    s.startSize = s.endSize = 3;
    s.startColor = s.endColor = {1, 0.1f, 0.1f, 1};
  });
  system.Emit(1);
  Frame();
  const glm::vec4 centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_LT(centre.b, 0.2f);
  EXPECT_GT(At(kWidth / 2, 4).b, 0.5f) << "sky far from the spot";

  // Stands at z = 3, between the camera at the origin and the spot at z = 6. It is green, so
  // losing the red at the centre means the box covers the spot.
  AddBox({0, 0, 3}, {0, 1, 0, 1});
  Frame();
  EXPECT_LT(At(kWidth / 2, kHeight / 2).r, 0.1f) << "the nearer box hides the spot";

  system.Clear();
  // The box must go as well, or it would still fill the centre and the sky could not show there.
  engine.scene().Find("Box")->SetActive(false);
  Frame();
  EXPECT_GT(At(kWidth / 2, kHeight / 2).b, 0.5f) << "cleared: nothing drawn";
}

// Effects draw from streams of their own: a change to them must never change what the game's rules draw.
TEST(EffectsRandomness, ParticlesAndSynthesisedSoundsLeaveTheSharedStreamAlone) {
  // The first run draws the numbers with no effects in between. The second starts from the same
  // seed, so a single draw by an effect from the shared stream would shift every number after it.
  Random::InitState(99);
  std::vector<int> expected;
  for (int i = 0; i < 8; ++i) expected.push_back(Random::Range(0, 1 << 30));

  Random::InitState(99);
  {
    // Lives in an inner block so that its shutdown also happens before the numbers are drawn
    // again.
    Engine engine;
    engine.scenes().Register("Test", [](Scene& scene) {
      for (uint32_t seed : {0u, 5u})
        scene.CreateObject("effect").AddComponent<ParticleSystem>([&](ParticleSystem& s) {
          s.randomSeed = seed;
          s.rateOverTime = 200;
          s.coneAngle = 60;
          s.shapeRadius = 1;
          s.lifetimeVariation = 0.5f;
          s.speedVariation = 0.5f;
        });
    });
    engine.scenes().Load("Test");
    engine.scenes().ApplyPendingLoad();
    engine.RunFrames(30);
    // Guards against an empty proof: 200 a second for half a second emits about 100 particles, and
    // a good part must be there, or the effects might not have drawn anything random.
    ASSERT_GT(engine.scene().objects().front()->GetComponent<ParticleSystem>()->particleCount(), 50);
    SoundSynth::Noise sound(1);
    sound.Signed();
  }
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(Random::Range(0, 1 << 30));
  EXPECT_EQ(drawn, expected);
}

// Systems without a seed of their own take numbered streams of the game's seed in the order they wake,
// so a replay shows the same effects, however the process allocated objects before.
TEST(EffectsRandomness, UnseededSystemsRepeatOnAReplayAndDifferFromEachOther) {
  const auto run = [](uint64_t gameSeed) {
    // Seeds before the engine exists, because the systems take their streams when they wake during
    // the load.
    Random::InitState(gameSeed);
    Engine engine;
    engine.scenes().Register("Test", [](Scene& scene) {
      for (int i = 0; i < 3; ++i)
        scene.CreateObject("effect").AddComponent<ParticleSystem>([](ParticleSystem& s) {
          s.rateOverTime = 0;
          s.coneAngle = 60;
          s.playOnAwake = false;
        });
    });
    engine.scenes().Load("Test");
    // Carries out the requested load right away, so the objects can be read without running a
    // frame.
    engine.scenes().ApplyPendingLoad();
    std::vector<glm::vec3> velocities;
    for (const auto& object : engine.scene().objects()) {
      auto* system = object->GetComponent<ParticleSystem>();
      // With no rate and no play on awake, these four are the system's only particles, and their
      // velocities depend on its stream alone.
      system->Emit(4);
      for (const auto& p : system->particles()) velocities.push_back(p.velocity);
    }
    return velocities;
  };
  const auto first = run(7);
  // Objects made and freed in between shuffle the slots the next run's objects get.
  {
    Engine scratch;
    scratch.scenes().Register("Scratch", [](Scene& scene) {
      for (int i = 0; i < 10; ++i) scene.CreateObject("x");
    });
    scratch.scenes().Load("Scratch");
    scratch.scenes().ApplyPendingLoad();
  }
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
  // Three systems with four particles each fill indices 0 to 3, 4 to 7 and 8 to 11, so 0, 4 and 8
  // are the first particle of each. Systems sharing one stream position would agree there.
  ASSERT_EQ(first.size(), 12u);
  EXPECT_NE(first[0], first[4]);
  EXPECT_NE(first[4], first[8]);
}

}  // namespace
}  // namespace engine
