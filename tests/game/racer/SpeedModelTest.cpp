// The racer's motion: the per-frame speed rules, the gain rule, boosts and their timer, jumps, the
// ramp tilt of the push, the fall-out and the player's engine pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "RaceFixture.h"
#include "core/Heard.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "racer/RacerTrace.h"
#include "track/Booster.h"
#include "track/Jumper.h"

namespace game::testing {
namespace {

// A racer with only what the speed rules touch, in the boot scene: a bot (so no engine pitch or
// loss test), cruise 10, ceiling 20, restore step 0.3.
struct BareRacer {
  // These point at objects the scene owns; the struct itself frees nothing.
  engine::GameObject* object = nullptr;
  BodyMover* mover = nullptr;
  engine::GameObject* effect = nullptr;

  // The speed rules need no physics. Tests that jump or push ask for the body and its collider.
  explicit BareRacer(bool withBody = false) {
    object = &engine::CreateObject("Racer");
    object->AddComponent<PlayerControls>([](PlayerControls& c) {
      c.isBot = true;
      c.maxRotationAngle = 30;
      // Switched off so that steering cannot turn the racer during a test.
      c.SetEnabled(false);
    });
    engine::GameObject& rocket = engine::CreateObject("Rocket", &object->transform());
    effect = &engine::CreateObject("ExtremeSpeed", &object->transform());
    effect->AddComponent<engine::ParticleSystem>([](engine::ParticleSystem& p) { p.playOnAwake = false; });
    // Starts inactive, so a test that finds it active knows that a boost switched it on.
    effect->SetActive(false);
    if (withBody) {
      object->AddComponent<engine::BoxCollider>();
      // Kinematic, so gravity does not pull the racer down while frames run. The jump test
      // releases it.
      object->AddComponent<engine::Rigidbody>([](engine::Rigidbody& b) { b.SetKinematic(true); });
    }
    mover = &object->AddComponent<BodyMover>([&](BodyMover& m) {
      m.defaultSpeed = 10;
      m.maxSpeed = 20;
      m.speedRestoreStrength = 0.3f;
      m.rocket = &rocket;
      m.extremeSpeedParticle = effect;
    });
  }
};

// Makes a trigger whose object carries whatever component add puts on it. The returned collider is
// what the racer's contact hooks receive, as if the racer had touched it.
engine::Collider& Zone(const std::string& name, const std::function<void(engine::GameObject&)>& add) {
  // Handed to the racer's contact hooks directly: kept away from where the racer moves.
  engine::GameObject& zone = engine::CreateObject(name);
  zone.transform().SetPosition({100, 0, -100});
  add(zone);
  return zone.AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) { c.SetTrigger(true); });
}

// A pad that raises the speed once by the given amount and holds it for the duration in seconds.
engine::Collider& InstantBooster(float speed, float duration) {
  return Zone("Pad", [&](engine::GameObject& o) {
    o.AddComponent<Booster>([&](Booster& b) {
      b.instantBoost = true;
      b.boostSpeed = speed;
      b.boostDuration = duration;
    });
  });
}

// A zone that adds its strength in every frame the racer is inside, for as long as no exit is
// reported.
engine::Collider& BoostZone(float strength) {
  return Zone("Zone", [&](engine::GameObject& o) {
    o.AddComponent<Booster>([&](Booster& b) { b.permanentBoostStrength = strength; });
  });
}

engine::Collider& JumpRamp(float power) {
  return Zone("Ramp", [&](engine::GameObject& o) {
    o.AddComponent<Jumper>([&](Jumper& j) { j.jumpPower = power; });
  });
}

class SpeedModel : public RaceFixture {};

// Frame by frame, with cruise 10, ceiling 20 and a restore step of 0.3.
struct SpeedCase {
  const char* name;
  std::function<void(BareRacer&)> setUp;  // after the racer's first frame
  int frames;
  float speed;
  bool resetSpeed;
};

class SpeedRules : public SpeedModel, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedRules, SpeedAfterFrames) {
  const SpeedCase& c = GetParam();
  BareRacer racer;
  engine.RunFrames(1);  // Start: speed := cruise
  // Must follow the first frame, because Start would overwrite any speed set earlier.
  c.setUp(racer);
  engine.RunFrames(c.frames);
  EXPECT_NEAR(racer.mover->speed, c.speed, 1e-3f);
  EXPECT_EQ(racer.mover->resetSpeed(), c.resetSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedRules,
    ::testing::Values(
        SpeedCase{"AStandingRacerDoesNotRecover", [](BareRacer& r) { r.mover->speed = 4; }, 30, 4, false},
        SpeedCase{"MovingRecoversByOneStepAFrame",
                  [](BareRacer& r) { r.mover->speed = 4, r.mover->moving = true; }, 5, 5.5f, false},
        SpeedCase{"RecoveryStopsAtCruise",
                  [](BareRacer& r) { r.mover->speed = 9.5f, r.mover->moving = true; }, 30, 10.1f, false},
        // 15 comes down by 0.3 a frame; the step that would go below 10 is added back at once, so
        // it rests within one step above cruise and the decay stays on.
        SpeedCase{"DecaySettlesStrictlyAboveCruise",
                  [](BareRacer& r) {
                    r.mover->moving = true;
                    // With no duration the decay begins at once. 10 + 5 = 15, sixteen steps of 0.3
                    // bring it to 10.2, and a seventeenth would reach 9.9, so it stays at 10.2
                    // however many frames follow.
                    r.mover->BoostSpeedInstantly(*InstantBooster(5, 0).gameObject().GetComponent<Booster>());
                  },
                  120, 10.2f, true},
        // Inside a zone while decaying: +0.5 - 0.3 a frame above cruise.
        SpeedCase{"ZoneDuringDecayNetsTheDifference",
                  [](BareRacer& r) {
                    r.mover->moving = true;
                    r.mover->speed = 12;
                    // Reporting an exit is enough to turn the decay on, even for a pad the racer
                    // never entered. Ten frames of +0.2 then take 12 to 14.
                    r.mover->OnTriggerExit(InstantBooster(0, 0));  // decay on
                    r.mover->OnTriggerEnter(BoostZone(0.5f));
                  },
                  10, 14, true},
        // A zone adds while below the ceiling, so it can overshoot by less than one of its steps.
        SpeedCase{"ZoneOvershootsTheCeilingByLessThanAStep",
                  [](BareRacer& r) {
                    // One step gives 20.4, which is over the ceiling, so nothing more is added.
                    // The racer is not moving here, so a zone works on a standing racer too.
                    r.mover->speed = 19.9f;
                    r.mover->OnTriggerEnter(BoostZone(0.5f));
                  },
                  10, 20.4f, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct GainCase {
  float speed, add, expected;
};
class GainRule : public SpeedModel, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GainRule, AddsBelowTheCeilingThenClamps) {
  BareRacer racer;
  // No frame is run, so neither Start nor the frame rules touch the speed between setting it and
  // reading it.
  racer.mover->speed = GetParam().speed;
  racer.mover->AddSpeed(GetParam().add);
  EXPECT_FLOAT_EQ(racer.mover->speed, GetParam().expected);
}

// 19 + 5 would be 24 and is cut to 20. A speed already over the ceiling, such as the 20.4 a zone
// can leave, is brought back to 20 even by a gain of 0.
INSTANTIATE_TEST_SUITE_P(Cases, GainRule,
                         ::testing::Values(GainCase{10, 5, 15}, GainCase{19, 5, 20}, GainCase{20, 5, 20},
                                           GainCase{20.4f, 5, 20}, GainCase{20.4f, 0, 20}));

TEST_F(SpeedModel, AnInstantBoostHoldsForItsDurationAndANewOneCountsFromItsOwnStart) {
  BareRacer racer;
  engine.RunFrames(1);
  racer.mover->moving = true;
  racer.mover->OnTriggerEnter(InstantBooster(4, 1));
  EXPECT_FLOAT_EQ(racer.mover->speed, 14);
  EXPECT_TRUE(racer.effect->activeSelf());  // the extreme-speed effect restarts
  engine.RunFrames(30);
  // Half a second in, 14 + 4 = 18. The timer starts again here, so the boost now ends at frame 90
  // and not at frame 60.
  racer.mover->OnTriggerEnter(InstantBooster(4, 1));
  EXPECT_FLOAT_EQ(racer.mover->speed, 18);
  // Frame 70. If the first boost's timer were still running, the decay would have started ten
  // frames ago.
  engine.RunFrames(40);  // past the first boost's second: the second one still holds
  EXPECT_FALSE(racer.mover->resetSpeed());
  EXPECT_FLOAT_EQ(racer.mover->speed, 18);
  // Frame 95, past the second boost's end, so the decay is on and has already taken some speed
  // off.
  engine.RunFrames(25);
  EXPECT_TRUE(racer.mover->resetSpeed());
  EXPECT_LT(racer.mover->speed, 18);
}

TEST_F(SpeedModel, LeavingTheBoosterEndsTheBoostEarly) {
  BareRacer racer;
  engine.RunFrames(1);
  // Ten seconds long, so within these few frames only the exit can end it.
  engine::Collider& pad = InstantBooster(4, 10);
  racer.mover->OnTriggerEnter(pad);
  engine.RunFrames(5);
  EXPECT_FALSE(racer.mover->resetSpeed());
  racer.mover->OnTriggerExit(pad);
  EXPECT_TRUE(racer.mover->resetSpeed());
  EXPECT_FALSE(racer.mover->boosting());
}

TEST_F(SpeedModel, AnInstantBoostAtTheCeilingStillRestartsTimerEffectAndPullBack) {
  StartRacing();
  engine::GameObject& player = PlayerRacer();
  BodyMover& mover = *player.GetComponent<BodyMover>();
  mover.speed = mover.maxSpeed;
  mover.extremeSpeedParticle->SetActive(false);
  Ear& ear = MakeEar();
  ear.Hear<RacerBoosted>("RacerBoosted", [](const RacerBoosted& e) { return &e.racer; });
  mover.OnTriggerEnter(InstantBooster(5, 1));
  EXPECT_FLOAT_EQ(mover.speed, mover.maxSpeed);
  EXPECT_TRUE(mover.timerRoutine().IsRunning());
  EXPECT_TRUE(mover.extremeSpeedParticle->activeSelf());
  EXPECT_EQ(ear.heard, std::vector<std::string>{"RacerBoosted Racer"});  // the camera's pull-back
  const auto boosts = engine::trace::CapturedEvents("boost");
  ASSERT_EQ(boosts.size(), 1u);
  EXPECT_EQ(boosts[0]["name"], "Player");
  EXPECT_EQ(boosts[0]["kind"], "instant");
}

TEST_F(SpeedModel, AJumpReplacesTheVelocityFlipsTheRocketAndLatchesUntilTheRampIsLeft) {
  BareRacer racer(true);
  engine.RunFrames(1);
  // Released only after the first frame, so that gravity has had no step to add to the velocity
  // set below.
  racer.object->GetComponent<engine::Rigidbody>()->SetKinematic(false);
  racer.object->GetComponent<engine::Rigidbody>()->SetVelocity({3, 0, 7});
  engine::Collider& ramp = JumpRamp(9);
  racer.mover->OnTriggerEnter(ramp);
  const glm::vec3 velocity = racer.object->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_EQ(velocity, glm::vec3(0, 9, 0));  // sideways and forward motion dropped
  EXPECT_TRUE(racer.mover->jumping());
  EXPECT_FLOAT_EQ(racer.mover->speed, 10);    // a jump does not change the speed
  // The latch from the first ramp blocks this one. Without it the velocity would become 30 and a
  // second jump event would be traced.
  racer.mover->OnTriggerEnter(JumpRamp(30));  // a second ramp inside the first: nothing
  EXPECT_EQ(racer.object->GetComponent<engine::Rigidbody>()->velocity().y, 9);
  EXPECT_EQ(engine::trace::CapturedEvents("jump").size(), 1u);
  const engine::Transform& rocket = racer.mover->rocket->transform();
  // The flip is sampled after one second, at 45 degrees, and just past two seconds, when the
  // rocket is level again.
  engine.RunFrames(60);
  EXPECT_NEAR(PlayerControls::GetNotAbsoluteRotation(rocket.localEulerAngles().x), 45, 0.5f);
  engine.RunFrames(61);
  EXPECT_NEAR(PlayerControls::GetNotAbsoluteRotation(rocket.localEulerAngles().x), 0, 0.5f);
  // Only leaving the ramp clears the latch: two seconds have gone by and the flip is over, yet the
  // racer still counts as jumping until now.
  racer.mover->OnTriggerExit(ramp);
  EXPECT_FALSE(racer.mover->jumping());
}

struct TiltCase {
  float roll;
  float tilt;
};
class RampTilt : public SpeedModel, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(RampTilt, ATouchedObjectRolledMoreThanTenDegreesTiltsThePushDown) {
  BareRacer racer;
  engine::GameObject& touched = engine::CreateObject("Ramp");
  touched.transform().SetLocalEulerAngles({0, 0, GetParam().roll});
  engine::Collision collision;
  // The hook gets a collision with only the touched object filled in, as the roll of that object
  // is what decides the tilt.
  collision.gameObject = &touched;
  racer.mover->OnCollisionEnter(collision);
  EXPECT_FLOAT_EQ(racer.mover->rampForceDown(), GetParam().tilt);
  // The next touch of something level clears it.
  engine::GameObject& level = engine::CreateObject("Road");
  collision.gameObject = &level;
  racer.mover->OnCollisionEnter(collision);
  EXPECT_FLOAT_EQ(racer.mover->rampForceDown(), 0);
}

// The roll counts by its size in either direction: 350 is 10 the other way and gives nothing, 349
// is 11 and tilts. Exactly ten is not enough, and the tilt is 8 however far the object is rolled.
INSTANTIATE_TEST_SUITE_P(Cases, RampTilt,
                         ::testing::Values(TiltCase{0, 0}, TiltCase{10, 0}, TiltCase{10.5f, 8},
                                           TiltCase{350, 0}, TiltCase{349, 8}, TiltCase{180, 8},
                                           TiltCase{-25, 8}));

TEST_F(SpeedModel, ThePushGoesAlongTheFacingTiltedDownByTheRampAngle) {
  BareRacer racer(true);
  engine.RunFrames(1);
  racer.mover->moving = true;
  racer.mover->speed = 30;
  engine::GameObject& ramp = engine::CreateObject("Ramp");
  // The 15 degrees only have to exceed ten. The push is tilted by the fixed 8, not by the roll.
  ramp.transform().SetLocalEulerAngles({0, 0, 15});
  engine::Collision collision;
  collision.gameObject = &ramp;
  racer.mover->OnCollisionEnter(collision);
  racer.mover->speed = 30;
  const glm::vec3 before = racer.object->transform().position();
  // At speed 30 one step covers 30 / 60 = 0.5 units. Tilted by 8 degrees, that is about 0.070 down
  // and 0.495 forward; the kinematic body adds no fall of its own.
  engine.RunFrames(1);  // one physics step of 1/60 s
  const glm::vec3 moved = racer.object->transform().position() - before;
  const float a = glm::radians(8.0f);
  EXPECT_NEAR(moved.x, 0, 1e-4f);
  EXPECT_NEAR(moved.y, -std::sin(a) * 0.5f, 1e-4f);
  EXPECT_NEAR(moved.z, std::cos(a) * 0.5f, 1e-4f);
}

TEST_F(SpeedModel, FallingOutStartsOneRespawnAndNoneOnceFinished) {
  StartRacing();
  auto bots = Bots();
  engine::GameObject& fallen = *bots[0];
  engine::GameObject& done = *bots[1];
  done.GetComponent<BodyMover>()->finished = true;
  fallen.transform().SetPosition({0, -5, 50});
  done.transform().SetPosition({3, -5, 50});
  engine.RunFrames(20);  // still falling, far below the mark
  EXPECT_TRUE(fallen.GetComponent<BodyMover>()->respawning());
  engine.RunFrames(30);  // the respawn completes 0.6 s after it began
  const auto respawns = engine::trace::CapturedEvents("respawn");
  ASSERT_EQ(respawns.size(), 1u);
  EXPECT_EQ(respawns[0]["reason"], "fall");
  EXPECT_EQ(respawns[0]["name"], RacerTrace::Name(fallen));
  EXPECT_FALSE(fallen.GetComponent<BodyMover>()->respawning());
  EXPECT_GT(fallen.transform().position().y, 0);
}

struct PitchCase {
  float speed;
  float pitch;
};
class EnginePitch : public SpeedModel, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(EnginePitch, ThePlayersSpeedSetsRocketPitchAndBotsLeaveItAlone) {
  LoadStage();          // cruise 20: (speed / 10) x (speed / 20)
  engine.RunFrames(1);  // the racers' first frame sets their speed to cruise
  for (engine::GameObject* bot : Bots()) bot->GetComponent<BodyMover>()->speed = 37;
  PlayerRacer().GetComponent<BodyMover>()->speed = GetParam().speed;
  engine.RunFrames(1);
  float pitch = -1;
  ASSERT_TRUE(MainController::mainController()->mainAudioMixer->GetFloat("RocketPitch", pitch));
  EXPECT_NEAR(pitch, GetParam().pitch, 1e-4f);
}

// The pitch grows with the square of the speed: half at 10, 2 at the cruise of 20, and 3 x 1.5 =
// 4.5 at 30.
INSTANTIATE_TEST_SUITE_P(Cases, EnginePitch,
                         ::testing::Values(PitchCase{0, 0}, PitchCase{10, 0.5f}, PitchCase{20, 2},
                                           PitchCase{30, 4.5f}));

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Boost pads and pickups sound at the racer, through the racer's own group.
TEST_F(SpeedModel, BoostsAndPickupsPlayThroughTheRacersGroup) {
  StartRacing();
  BodyMover& player = Mover(PlayerRacer());
  BodyMover& bot = Mover(*Bots().front());
  player.OnTriggerEnter(InstantBooster(4, 1));
  bot.OnTriggerEnter(BoostZone(0.1f));
  player.PlayPickupSound();
  const auto sounds = engine::trace::CapturedEvents("sound");
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0]["clip"], "boost");
  EXPECT_EQ(sounds[0]["group"], "Player");
  EXPECT_EQ(sounds[1]["clip"], "boost");
  EXPECT_EQ(sounds[1]["group"], "Enemy");
  EXPECT_EQ(sounds[2]["clip"], "pickup");
  EXPECT_EQ(sounds[2]["group"], "Player");
}

// The speed bends the player's engine only: a standing player's crash is still heard at its own
// pitch, and each racer's hum goes through its own group.
TEST_F(SpeedModel, RocketPitchBendsOnlyThePlayersEngine) {
  LoadStage();
  engine.RunFrames(1);
  const auto& mixer = MainController::mainController()->mainAudioMixer;
  ASSERT_TRUE(mixer->SetFloat("RocketPitch", 0));
  EXPECT_FLOAT_EQ(mixer->FindGroup("Player")->EffectivePitch(), 1);
  const auto* hum = PlayerRacer().GetComponent<engine::AudioSource>();
  ASSERT_TRUE(hum && hum->outputAudioMixerGroup);
  EXPECT_EQ(hum->outputAudioMixerGroup->path(), "Master/Player/Engine");
  EXPECT_FLOAT_EQ(hum->outputAudioMixerGroup->EffectivePitch(), 0);
  for (engine::GameObject* bot : Bots()) {
    const auto* botHum = bot->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(botHum && botHum->outputAudioMixerGroup);
    EXPECT_EQ(botHum->outputAudioMixerGroup->path(), "Master/Enemy");
    EXPECT_LT(botHum->volume, hum->volume);
  }
}

}  // namespace
}  // namespace game::testing
