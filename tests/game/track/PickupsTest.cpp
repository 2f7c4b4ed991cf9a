// The collectable's speed gain and its single taker, and the finish confetti's three pairs.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "TrackFixture.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "track/Collectable.h"
#include "track/FinishConfetti.h"

namespace game::testing {
namespace {

class CollectableTest : public TrackFixture {
 protected:
  /// The shipped pickup on the road at z = 20 (speed bonus 4), racers standing away from it.
  CollectableTest() : pickup(Place("Pickups/Collectable")) { pickup.transform().SetPosition({0, 0, 20}); }
  /// Puts the racer onto the pickup; the contact begins at the next physics step.
  void DriveOnto(engine::GameObject& racer, float x = 0) { racer.transform().SetPosition({x, 0, 20}); }

  engine::GameObject& pickup;
};

struct GainCase {
  const char* name;
  float speed, maxSpeed, bonus;
  float expected;
};

void PrintTo(const GainCase& c, std::ostream* out) { *out << c.name; }

class CollectableGain : public CollectableTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(CollectableGain, AppliesTheRacersGainRuleAndIsConsumed) {
  const GainCase c = GetParam();
  engine::GameObject& racer = MakeRacer("Racer", {0, 0, 0}, c.maxSpeed);
  pickup.GetComponent<Collectable>()->speedBonus = c.bonus;
  engine::Ref<engine::GameObject> taken(pickup);
  Frames(1);
  Mover(racer).speed = c.speed;
  DriveOnto(racer);
  Frames(2);
  EXPECT_FLOAT_EQ(Mover(racer).speed, c.expected);
  EXPECT_FALSE(taken) << "the pickup is used up even when it adds nothing";
}

INSTANTIATE_TEST_SUITE_P(Speeds, CollectableGain,
                         ::testing::Values(GainCase{"BelowTheCeiling", 20, 30, 4, 24},
                                           GainCase{"AtTheCeilingKeepsIt", 30, 30, 4, 30},
                                           // A boost zone can carry a racer one step past its ceiling.
                                           GainCase{"AboveTheCeilingIsSetDown", 30.5f, 30, 4, 30},
                                           GainCase{"OneBelowWithFiveEndsAtTheCeiling", 29, 30, 5, 30}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CollectableTest, OnlyTheFirstRacerToTouchItTakesIt) {
  engine::GameObject& first = MakeRacer("First", {-3, 0, 0});
  engine::GameObject& second = MakeRacer("Second", {3, 0, 0});
  engine::Ref<engine::GameObject> taken(pickup);
  Frames(1);
  Mover(first).speed = Mover(second).speed = 10;
  DriveOnto(first);
  Frames(2);
  EXPECT_FALSE(taken);
  DriveOnto(second);
  Frames(2);
  EXPECT_FLOAT_EQ(Mover(first).speed, 14);
  EXPECT_FLOAT_EQ(Mover(second).speed, 10);
}

TEST_F(CollectableTest, TwoRacersArrivingInTheSameStepShareNothing) {
  engine::GameObject& left = MakeRacer("Left", {-3, 0, 0});
  engine::GameObject& right = MakeRacer("Right", {3, 0, 0});
  Frames(1);
  Mover(left).speed = Mover(right).speed = 10;
  DriveOnto(left, -0.4f);
  DriveOnto(right, 0.4f);
  Frames(2);
  EXPECT_FLOAT_EQ(Mover(left).speed + Mover(right).speed, 24) << "one bonus of 4 between them";
}

TEST_F(CollectableTest, StaysForAColliderWithoutABodyMover) {
  // A ragdoll part: a body with a box, and no BodyMover.
  engine::GameObject& part = MakeObject("RagdollPart");
  part.AddComponent<engine::BoxCollider>();
  part.AddComponent<engine::Rigidbody>([](engine::Rigidbody& body) { body.SetUseGravity(false); });
  engine::Ref<engine::GameObject> kept(pickup);
  Frames(1);
  part.transform().SetPosition({0, 0.5f, 20});
  Frames(3);
  EXPECT_TRUE(kept);
}

// --- The confetti: six bursts in three pairs, plus one extra that must stay off.

struct ConfettiCase {
  const char* name;
  float timeScale;
};

void PrintTo(const ConfettiCase& c, std::ostream* out) { *out << c.name; }

class ConfettiTest : public TrackFixture, public ::testing::WithParamInterface<ConfettiCase> {
 protected:
  std::vector<bool> Lit(const FinishConfetti& confetti) {
    std::vector<bool> lit;
    for (const auto& item : confetti.particle_objects) lit.push_back(item->activeSelf());
    return lit;
  }
};

TEST_P(ConfettiTest, SwitchesEverythingOffThenFiresThePairsOnRealTime) {
  engine::GameObject& props = Place("Props/FinishConfetti");
  auto& confetti = *props.GetComponent<FinishConfetti>();
  ASSERT_EQ(confetti.particle_objects.size(), 6u);
  // Every item on before the enabling, and a seventh that must never come on.
  engine::GameObject& extra = MakeObject("Extra", &props.transform());
  confetti.particle_objects.push_back(&extra);
  for (const auto& item : confetti.particle_objects) item->SetActive(true);
  engine::Time::SetTimeScale(GetParam().timeScale);
  props.SetActive(true);
  Frames(1);
  using V = std::vector<bool>;
  EXPECT_EQ(Lit(confetti), V(7, false)) << "all off at the enabling";
  struct Step {
    double at;  // real seconds after the enabling
    V lit;
  };
  int done = 1;
  for (const Step& step :
       {Step{0.12, V(7, false)}, Step{0.18, {1, 1, 0, 0, 0, 0, 0}}, Step{0.27, {1, 1, 0, 0, 0, 0, 0}},
        Step{0.33, {1, 1, 1, 1, 0, 0, 0}}, Step{0.42, {1, 1, 1, 1, 0, 0, 0}},
        Step{0.48, {1, 1, 1, 1, 1, 1, 0}}, Step{2.0, {1, 1, 1, 1, 1, 1, 0}}}) {
    const int frame = int(step.at * 60 + 0.5);
    Frames(frame - done);
    done = frame;
    EXPECT_EQ(Lit(confetti), step.lit) << "at " << step.at << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ConfettiTest,
                         ::testing::Values(ConfettiCase{"Playing", 1}, ConfettiCase{"TimeStopped", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

using ConfettiBurstTest = TrackFixture;

TEST_F(ConfettiBurstTest, EachBurstStartsWhenItsPairIsSwitchedOn) {
  engine::GameObject& props = Place("Props/FinishConfetti");
  props.SetActive(true);
  Frames(40);
  for (const auto& item : props.GetComponent<FinishConfetti>()->particle_objects)
    EXPECT_GT(item->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << item->name;
}

}  // namespace
}  // namespace game::testing
