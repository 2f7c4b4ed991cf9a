// Collision layers and masks, and the queries that choose what they see by layer.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Two colliders meet only when each one's mask holds the other's layer. A single refusal is
// enough: a mask that accepts every layer cannot make up for a partner whose mask lacks its own.
struct LayerCase {
  const char* name;
  int layerA;
  uint32_t maskA;
  int layerB;
  uint32_t maskB;
  bool meet;
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerMatrix : public PhysicsFixture, public ::testing::WithParamInterface<LayerCase> {
 protected:
  // The object must already carry a BoxCollider, as the pointer is used unchecked. Layer and mask
  // are set after creation but before the first step, so no pair has formed under the defaults.
  void Place(GameObject& object, int layer, uint32_t mask) {
    object.GetComponent<BoxCollider>()->SetLayer(layer);
    object.GetComponent<BoxCollider>()->SetCollisionMask(mask);
  }
};

TEST_P(LayerMatrix, ABodyLandsOnAStaticBoxOnlyWhenTheirLayersMeet) {
  const LayerCase& c = GetParam();
  Place(CreateBox("a", {0, 0, 0}, Body::None), c.layerA, c.maskA);
  GameObject& b = CreateBox("b", {0, 3, 0});
  Place(b, c.layerB, c.maskB);
  // 90 steps are 1.5 s. The box needs about 0.64 s to fall the 2 m onto the lower one, while
  // unhindered it drops about 11 m, far below the -3 checked for.
  Step(90);
  if (c.meet) {
    EXPECT_THAT(log, UnorderedElementsAre("a collide b", "b collide a"));
    EXPECT_NEAR(b.transform().position().y, 1.0f, 0.02f);
  } else {
    EXPECT_THAT(log, IsEmpty());
    EXPECT_LT(b.transform().position().y, -3.0f);  // fell straight through
  }
}

TEST_P(LayerMatrix, ATriggerReportsABodyOnlyWhenTheirLayersMeet) {
  const LayerCase& c = GetParam();
  Place(CreateTrigger("a", {0, 0, 0}, glm::vec3(2)), c.layerA, c.maskA);
  Place(CreateFlyer("b", {0, 0, 0}, 0), c.layerB, c.maskB);
  Step(3);
  if (c.meet)
    EXPECT_THAT(log, UnorderedElementsAre("a enter b", "b enter a"));
  else
    EXPECT_THAT(log, IsEmpty());
  // The pair counts once although both sides log it, and a pair the layers rule out is not counted
  // at all, even though the boxes overlap.
  EXPECT_EQ(world().contactCount(), c.meet ? 1u : 0u);
}

// In SecondMaskLacksTheFirstsLayer, A on layer 2 accepts everything, but B's mask holds just bits
// 0 and 3, so they do not meet. TopLayer covers bit 31, the highest that a 32-bit mask has.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerMatrix,
    ::testing::Values(
        LayerCase{"Defaults", 0, kAllLayers, 0, kAllLayers, true},
        LayerCase{"FirstMaskLacksTheSecondsLayer", 0, kAllLayers & ~LayerBit(3), 3, kAllLayers, false},
        LayerCase{"SecondMaskLacksTheFirstsLayer", 2, kAllLayers, 3, LayerBit(0) | LayerBit(3), false},
        LayerCase{"BothOnlyMeetTheirOwnLayer", 5, LayerBit(5), 5, LayerBit(5), true},
        LayerCase{"OwnLayerOnlyAgainstAnother", 5, LayerBit(5), 6, LayerBit(6), false},
        LayerCase{"TopLayer", 31, LayerBit(31), 31, kAllLayers, true},
        LayerCase{"EmptyMask", 0, kAllLayers, 0, kNoLayers, false}));

using LayersTest = PhysicsFixture;

TEST_F(LayersTest, ChangingALayerEndsAndStartsPairsAtTheNextStep) {
  CreateTrigger("zone", {0, 0, 0}, glm::vec3(3)).GetComponent<BoxCollider>()->SetCollisionMask(~LayerBit(4));
  auto* collider = CreateFlyer("flyer", {0, 0, 0}, 0).GetComponent<BoxCollider>();
  Step();
  // Drops the enter lines of the first step, so that the next check sees only what the layer
  // change caused.
  log.clear();
  collider->SetLayer(4);
  Step();
  // The flyer has not moved: the exit comes from the new layer alone. ElementsAre also fixes the
  // order, with the zone, made first, told first.
  EXPECT_THAT(log, ElementsAre("zone exit flyer", "flyer exit zone"));
  log.clear();
  collider->SetLayer(1);
  Step();
  EXPECT_THAT(log, ElementsAre("zone enter flyer", "flyer enter zone"));

  // Layers run from 0 to 31. A number just outside either end is refused with an error line, and
  // the collider stays on the layer it had, here 1.
  BeginLogCapture();
  collider->SetLayer(32);
  collider->SetLayer(-1);
  const std::string errors = EndLogCapture();
  EXPECT_EQ(collider->layer(), 1);
  EXPECT_NE(errors.find("cannot go on layer 32"), std::string::npos) << errors;
  EXPECT_NE(errors.find("cannot go on layer -1"), std::string::npos) << errors;
}

TEST_F(LayersTest, CollidersOfOneBodyOnDifferentLayersAreEachSeenOnTheirOwn) {
  GameObject& racer = CreateFlyer("racer", {0, 0, 0}, 6);
  auto* hull = racer.GetComponent<BoxCollider>();
  // The second collider belongs to the same body but sits 3 m along x from its centre, so a ray
  // straight down can meet one without the other.
  auto* sensor = &racer.AddComponent<BoxCollider>([](BoxCollider& box) {
    box.SetCenter({3, 0, 0});
    box.SetLayer(4);
  });
  Step(30);  // half a second at 6 m/s: both move with the body
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast({6, 10, 0}, {0, -1, 0}, 20, hit, LayerBit(4)));
  EXPECT_EQ(hit.collider, sensor);
  // The same ray now misses, because the mask is compared with each collider's layer and not with
  // one layer for the whole body.
  EXPECT_FALSE(world().Raycast({6, 10, 0}, {0, -1, 0}, 20, hit, LayerBit(0)));
  ASSERT_TRUE(world().Raycast({3, 10, 0}, {0, -1, 0}, 20, hit, LayerBit(0)));
  EXPECT_EQ(hit.collider, hull);

  // On one layer again, the sensor is part of the body's shape and still reported as itself.
  hull->SetLayer(4);
  Step();
  // The extra step carried the body another 0.1 m, from x = 3 to 3.1, so both rays move along with
  // it.
  ASSERT_TRUE(world().Raycast({6.1f, 10, 0}, {0, -1, 0}, 20, hit, LayerBit(4)));
  EXPECT_EQ(hit.collider, sensor);
  ASSERT_TRUE(world().Raycast({3.1f, 10, 0}, {0, -1, 0}, 20, hit, LayerBit(4)));
  EXPECT_EQ(hit.collider, hull);
}

TEST_F(LayersTest, CopiesKeepTheLayerAndMask) {
  GameObject& original = CreateTrigger("ramp", {0, 0, 0});
  original.GetComponent<BoxCollider>()->SetLayer(9);
  original.GetComponent<BoxCollider>()->SetCollisionMask(LayerBit(2));
  // Both values differ from the defaults, so a copy that was merely built afresh would fail here.
  const auto* copy = Instantiate(original).GetComponent<BoxCollider>();
  EXPECT_EQ(copy->layer(), 9);
  EXPECT_EQ(copy->collisionMask(), LayerBit(2));
}

// Ground probes and camera checks: a static floor, a racer on layer 1 above it, a trigger above that.
class QueriesTest : public PhysicsFixture {
 protected:
  // From the top down, a ray meets the zone, then the racer, then the floor at y = 0. No step is
  // run here, so the queries have to see colliders that were only just created.
  QueriesTest() {
    floor = CreateFloor().GetComponent<BoxCollider>();
    racer = CreateBox("racer", {0, 1, 0}, Body::Kinematic).GetComponent<BoxCollider>();
    racer->SetLayer(1);
    zone = CreateTrigger("zone", {0, 4, 0}, glm::vec3(2)).GetComponent<BoxCollider>();
  }
  // Gives the nearest collider the query accepts, or null when there is none. The ray runs from y
  // = 10 to y = -10, well past the floor.
  Collider* RayDown(uint32_t mask, QueryTriggers triggers = QueryTriggers::Ignore) {
    RaycastHit hit;
    return world().Raycast({0, 10, 0}, {0, -1, 0}, 20, hit, mask, triggers) ? hit.collider : nullptr;
  }
  BoxCollider* floor;
  BoxCollider* racer;
  BoxCollider* zone;
};

TEST_F(QueriesTest, RayCastSeesOnlyTheLayersOfItsMaskAndTriggersWhenAsked) {
  EXPECT_EQ(RayDown(kAllLayers), racer);
  EXPECT_EQ(RayDown(~LayerBit(1)), floor);
  EXPECT_EQ(RayDown(kAllLayers, QueryTriggers::Collide), zone);
  EXPECT_EQ(RayDown(LayerBit(7)), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast({0, 10, 0}, {0, -1, 0}, 20, hit, ~LayerBit(1)));
  EXPECT_NEAR(hit.distance, 10, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
}

TEST_F(QueriesTest, OverlapBoxFindsWhatItTouchesOnItsLayersInTheOrderTheyWereMade) {
  // These are half extents: around y = 2 the box spans y = -1 to 5.
  const glm::vec3 tall(0.5f, 3, 0.5f);  // from the floor's top up into the zone
  EXPECT_THAT(world().OverlapBox({0, 2, 0}, tall), ElementsAre(floor, racer));
  EXPECT_THAT(world().OverlapBox({0, 2, 0}, tall, glm::quat(1, 0, 0, 0), kAllLayers, QueryTriggers::Collide),
              ElementsAre(floor, racer, zone));
  EXPECT_THAT(world().OverlapBox({0, 2, 0}, tall, glm::quat(1, 0, 0, 0), ~LayerBit(1)), ElementsAre(floor));
  // Laid on its side, the same box clears the floor; upright, it reaches into it.
  const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  // Turned a quarter about z, the long side lies along x and the half height is 0.5, so the
  // underside is at 0.3. Upright it would reach down to -2.2. At z = 5 the racer and the zone are
  // out of the way.
  EXPECT_THAT(world().OverlapBox({0, 0.8f, 5}, tall, flat), IsEmpty());
  EXPECT_THAT(world().OverlapBox({0, 0.8f, 5}, tall), ElementsAre(floor));
}

TEST_F(QueriesTest, OverlapBoxNamesTheTouchedPartOfABodyOnce) {
  GameObject& rig = CreateBox("rig", {0, 10, 0}, Body::Kinematic);
  auto* left = rig.GetComponent<BoxCollider>();
  left->SetCenter({-2, 0, 0});
  auto* right = &rig.AddComponent<BoxCollider>([](BoxCollider& box) { box.SetCenter({2, 0, 0}); });
  Step();
  EXPECT_THAT(world().OverlapBox({2, 10, 0}, glm::vec3(0.25f)), ElementsAre(right));
  // Spanning x = -3 to 3, the box touches both colliders of the one body. Each is listed once, in
  // the order they were added.
  EXPECT_THAT(world().OverlapBox({0, 10, 0}, {3, 0.25f, 0.25f}), ElementsAre(left, right));
}

}  // namespace
}  // namespace engine::testing
