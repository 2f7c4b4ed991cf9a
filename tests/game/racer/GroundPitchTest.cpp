// The rocket's pitch from the racer's height, step by step, and the body part's crash sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/audio/AudioClip.h"
#include "racer/PlayerBody.h"
#include "racer/RotationBasedOnGround.h"

namespace game::testing {
namespace {

// Steps the rocket's pitch by hand through lists of racer heights, then lets a falling body part
// hit real colliders to check when its sound plays. The pitch cases need no stage: they call Start
// once and then FixedUpdate after each change of height, so each listed height is exactly one
// step. The sound test loads a stage and runs frames, counting the sounds in the trace.
class GroundPitch : public RaceFixture {};

struct PitchSteps {
  const char* name;
  std::vector<float> heights;  // the racer's height at each physics step
  float pitch;                 // the rocket's local pitch after them
};
class RocketPitch : public GroundPitch, public ::testing::WithParamInterface<PitchSteps> {};

// Each height is 0.1 below the one before, starting at -0.1, so every step counts as falling, the
// first one included.
std::vector<float> Descent(int steps) {
  std::vector<float> heights;
  for (int i = 1; i <= steps; ++i) heights.push_back(-0.1f * float(i));
  return heights;
}

TEST_P(RocketPitch, StepsWithTheHeightChangeOfEachPhysicsStep) {
  engine::GameObject& racer = engine::CreateObject("Racer");
  engine::GameObject& rocket = engine::CreateObject("Rocket", &racer.transform());
  racer.AddComponent<BodyMover>([&](BodyMover& m) { m.rocket = &rocket; });
  auto& ground = racer.AddComponent<RotationBasedOnGround>();
  // Called by hand, as are the steps below. Running engine frames here would add physics steps the
  // case does not list.
  ground.Start();
  for (float y : GetParam().heights) {
    // The height has to change before the step, which compares it with the one the step before
    // saw.
    racer.transform().SetPosition({0, y, 0});
    ground.FixedUpdate();
  }
  // Turns the angle read back into a signed one, so that a nose-down pitch compares as -19.5 and
  // not as 340.5.
  EXPECT_NEAR(PlayerControls::GetNotAbsoluteRotation(rocket.transform().localEulerAngles().x),
              GetParam().pitch, 1e-3f);
}

// A rise or fall turns the rocket by 1.5 degrees a step; otherwise the pitch shrinks to 11/12.
// Heights {1, 1} give 1.5, then 1.375. Sinking by 0.01 a step is too little to count as a fall.
// Thirteen falling steps reach -19.5, still inside the limit, so a fourteenth is taken in full to
// -21 and a fifteenth is refused.
INSTANTIATE_TEST_SUITE_P(Cases, RocketPitch,
                         ::testing::Values(
                             // The height before the first step counts as 0.
                             PitchSteps{"StandingAboveZeroRisesOnceAtTheFirstStep", {1, 1}, 1.5f * 11 / 12},
                             PitchSteps{"SinkingNoMoreThanTheStepEasesBackToLevel",
                                        {1, 0.99f, 0.98f, 0.97f},
                                        1.5f * 11 / 12 * 11 / 12 * 11 / 12},
                             PitchSteps{"ThirteenStepsDownStopShortOfTheLimit", Descent(13), -19.5f},
                             PitchSteps{"FourteenStepsDownGoOnePastIt", Descent(14), -21},
                             PitchSteps{"AFifteenthStepChangesNothing", Descent(15), -21},
                             PitchSteps{"ClimbingTiltsTheNoseUp", {0.1f, 0.2f, 0.3f}, 4.5f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

class BodySound : public GroundPitch {
 protected:
  // A body part over a floor at x = 100, far from the track, with a ceiling above it.
  PlayerBody& MakePart(float ceilingHeight) {
    engine::GameObject& floor = engine::CreateObject("Floor");
    // One unit thick and centred at -0.5, so its top is at height 0.
    floor.transform().SetPosition({100, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) { c.SetSize({10, 1, 10}); });
    engine::GameObject& ceiling = engine::CreateObject("Ceiling");
    ceiling.transform().SetPosition({100, ceilingHeight, 0});
    // Half a unit thick, so its underside is 0.25 below ceilingHeight: 2.75 for a ceiling at 3.
    ceiling.AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) { c.SetSize({10, 0.5f, 10}); });
    engine::GameObject& part = engine::CreateObject("Chest");
    part.transform().SetPosition({100, 1, 0});
    part.AddComponent<engine::Rigidbody>();
    part.AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) { c.SetSize({0.5f, 0.5f, 0.5f}); });
    return part.AddComponent<PlayerBody>(
        [](PlayerBody& b) { b.crashSound = engine::Assets::Find<engine::AudioClip>("body_hit"); });
  }
  // Counts by clip name, since other things in the stage make sounds too, and checks the mixer
  // group of each match on the way.
  static size_t BodySounds() {
    size_t count = 0;
    for (const auto& sound : engine::trace::CapturedEvents("sound"))
      if (sound["clip"] == engine::Assets::Find<engine::AudioClip>("body_hit")->name()) {
        EXPECT_EQ(sound["group"], "Master");
        ++count;
      }
    return count;
  }
};

TEST_F(BodySound, SilentWhileRisingThenOnceOnTheFirstFallingHit) {
  LoadStage();
  PlayerBody& part = MakePart(3);
  // Fast enough to cover the 1.5 units up to the ceiling well within the twenty frames below. The
  // loop breaks off early only if a sound is played too soon.
  part.GetComponent<engine::Rigidbody>()->SetVelocity({0, 12, 0});
  for (int i = 0; i < 20 && BodySounds() == 0 && !part.crashPlayed(); ++i) engine.RunFrames(1);
  // It hit the ceiling on its way up (and stopped under it): no sound.
  EXPECT_GT(part.transform().position().y, 2.0f);
  // 2.75 is the underside of the ceiling, so the part was stopped by it and did not pass through.
  EXPECT_LT(part.transform().position().y, 2.75f);
  EXPECT_EQ(BodySounds(), 0u);
  // A second and a half, ample for a fall of under three units.
  engine.RunFrames(90);  // back down onto the floor
  EXPECT_TRUE(part.crashPlayed());
  EXPECT_EQ(BodySounds(), 1u);
  // A second downward hit, which would sound if it were the first. The crashPlayed flag has to
  // keep it silent.
  engine::Collision again;
  again.relativeVelocity = {0, -6, 0};
  part.OnCollisionEnter(again);
  EXPECT_EQ(BodySounds(), 1u);
}

}  // namespace
}  // namespace game::testing
