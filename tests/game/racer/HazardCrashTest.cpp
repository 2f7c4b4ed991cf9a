// The shipped hazard templates in a real race: the player's racer driving into each of them,
// held still in its path, crashes; a collectable in its path is taken at full speed.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "RaceFixture.h"
#include "track/Collectable.h"
#include "track/GrinderWall.h"
#include "track/MovingSideways.h"
#include "track/MovingVertically.h"
#include "track/MovingWall.h"
#include "track/Rotating.h"

namespace game::testing {
namespace {

struct Hazard {
  const char* name;
  const char* path;
  glm::vec3 offset;  // from the player's racer, which drives along +z at 20 units a second
  std::function<void(engine::GameObject&)> holdStill;
};

void PrintTo(const Hazard& h, std::ostream* out) { *out << h.name; }

/// A race on the test straight: a flat walled road with nothing on it, so only the placed hazard
/// or pickup meets the racers, whatever the shipped tracks carry.
class OnTheStraight : public RaceFixture {
 protected:
  OnTheStraight() { trackPath = "Levels/Test/Straight"; }
};

class HazardCrash : public OnTheStraight, public ::testing::WithParamInterface<Hazard> {};

TEST_P(HazardCrash, CrashesThePlayersRacer) {
  const Hazard& hazard = GetParam();
  StartRacing();
  engine::GameObject& player = PlayerRacer();
  const glm::vec3 at = player.transform().position();
  engine::GameObject& placed = engine::Instantiate(*engine::LoadTemplate(hazard.path));
  placed.transform().SetPosition({at.x + hazard.offset.x, hazard.offset.y, at.z + hazard.offset.z});
  hazard.holdStill(placed);
  RunSeconds(1.2f);
  bool playerCrashed = false;
  for (const auto& crash : engine::trace::CapturedEvents("crash"))
    if (crash["bot"] == false) playerCrashed = true;
  EXPECT_TRUE(playerCrashed);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, HazardCrash,
    ::testing::Values(
        Hazard{"GrinderWall",
               "Hazards/GrinderWall",
               {0, 0, 10},
               [](engine::GameObject& o) { o.GetComponent<GrinderWall>()->speed = 0; }},
        Hazard{"WallGate",
               "Hazards/WallGate",
               {0, 0, 10},
               [](engine::GameObject& o) {
                 // Both walls lowered for good, across the whole road.
                 auto& gate = *o.GetComponent<MovingWall>();
                 gate.moveUp = gate.moveDown;
                 gate.moveDuration = 0.1f;
               }},
        Hazard{"SidewaysBlock",
               "Hazards/SidewaysBlock",
               {0, 0, 10},
               [](engine::GameObject& o) { o.GetComponent<MovingSideways>()->startLeft = false; }},
        Hazard{"VerticalBlockDown",
               "Hazards/VerticalBlock",
               {0, 0, 10},
               [](engine::GameObject& o) { o.GetComponent<MovingVertically>()->startUp = false; }},
        // The bar, not the hub, across the racer's lane.
        Hazard{"SpinnerBar",
               "Hazards/Spinner",
               {3, 0, 10},
               [](engine::GameObject& o) {
                 o.GetComponent<Rotating>()->rotateTo = {0, 0, 0};
               }}),
    [](const auto& param) { return std::string(param.param.name); });

using CollectableInRace = OnTheStraight;

// Bots and the player alike: whoever reaches it first of the field driving over its place.
TEST_F(CollectableInRace, OneRacerOfTheFieldGainsItsBonus) {
  StartRacing();
  const glm::vec3 at = PlayerRacer().transform().position();
  engine::GameObject& pickup = engine::Instantiate(*engine::LoadTemplate("Pickups/Collectable"));
  pickup.transform().SetPosition({at.x, 0, at.z + 10});
  engine::Ref<engine::GameObject> taken(pickup);
  const float bonus = pickup.GetComponent<Collectable>()->speedBonus;
  ASSERT_GT(bonus, 0);
  RunSeconds(1.5f);
  EXPECT_FALSE(taken);
  int gained = 0;
  for (engine::GameObject* racer : Racers()) {
    const BodyMover& mover = Mover(*racer);
    if (mover.speed > mover.defaultSpeed) {
      ++gained;
      EXPECT_FLOAT_EQ(mover.speed, std::min(mover.defaultSpeed + bonus, mover.maxSpeed)) << racer->name;
    }
  }
  EXPECT_EQ(gained, 1);
}

}  // namespace
}  // namespace game::testing
