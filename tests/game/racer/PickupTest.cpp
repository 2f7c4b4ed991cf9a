// A racer takes a collectable: the gain rule, the pickup sound, the pickup used up, one taker.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "racer/BodyMover.h"
#include "racer/RacerContent.h"
#include "support/EngineFixture.h"
#include "track/Collectable.h"

namespace game::testing {
namespace {

class CollectableTest : public engine::testing::EngineFixture {
 protected:
  /// The shipped pickup on the road at z = 20 (speed bonus 4), racers standing away from it.
  CollectableTest() : pickup(PlacePickup()) { pickup.transform().SetPosition({0, 0, 20}); }
  static engine::GameObject& PlacePickup() {
    RegisterRacerContent();
    return engine::Instantiate(*engine::LoadTemplate("Pickups/Collectable"));
  }
  /// A racer's root as a pickup sees it: a BodyMover on a body without gravity, with the racer's
  /// box. It stands still (not moving) at its cruise speed of 1.
  engine::GameObject& MakeRacer(const std::string& name, const glm::vec3& position, float maxSpeed = 30) {
    engine::GameObject& racer = MakeObject(name);
    racer.transform().SetPosition(position);
    racer.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
      box.SetSize({1.1f, 1, 2.6f});
      box.SetCenter({0, 0.5f, 0});
    });
    racer.AddComponent<engine::Rigidbody>([](engine::Rigidbody& body) { body.SetUseGravity(false); });
    racer.AddComponent<BodyMover>([maxSpeed](BodyMover& mover) {
      mover.defaultSpeed = 1;
      mover.maxSpeed = maxSpeed;
    });
    return racer;
  }
  static BodyMover& Mover(engine::GameObject& racer) { return *racer.GetComponent<BodyMover>(); }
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

}  // namespace
}  // namespace game::testing
