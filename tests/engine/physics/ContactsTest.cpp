// Trigger and collision callbacks: who hears them, when, and what happens when colliders go away.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using ContactsTest = PhysicsFixture;

TEST_F(ContactsTest, FallingBoxCollidesWithFloorOnceOnBothSides) {
  CreateFloor();
  GameObject& box = CreateBox("box", {0, 3, 0});
  Step(120);

  EXPECT_THAT(log, UnorderedElementsAre("box collide floor", "floor collide box"));
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  const Collision& hit = box.GetComponent<Probe>()->collisions.at(0);
  EXPECT_EQ(hit.gameObject->name, "floor");
  EXPECT_EQ(hit.rigidbody, nullptr);
  // Seen from the box: it was falling at about sqrt(2 g h) onto a floor at rest.
  EXPECT_LT(hit.relativeVelocity.y, -6.0f);
  EXPECT_GT(hit.normal.y, 0.9f);
  const Collision& seenByFloor = engine.scene().Find("floor")->GetComponent<Probe>()->collisions.at(0);
  EXPECT_EQ(seenByFloor.rigidbody, &BodyOf(box));
  EXPECT_FLOAT_EQ(seenByFloor.relativeVelocity.y, -hit.relativeVelocity.y);
}

TEST_F(ContactsTest, BodyPassingThroughTriggerEntersAndExitsOnceWithoutBeingStopped) {
  CreateTrigger("gate", {3, 0, 0});
  GameObject& flyer = CreateFlyer("flyer", {0, 0, 0}, 6);
  Step(30);
  EXPECT_THAT(log, UnorderedElementsAre("flyer enter gate", "gate enter flyer"));
  log.clear();
  Step(30);
  EXPECT_THAT(log, UnorderedElementsAre("flyer exit gate", "gate exit flyer"));
  EXPECT_NEAR(BodyOf(flyer).velocity().x, 6.0f, 1e-4f);
  EXPECT_GT(flyer.transform().position().x, 5.5f);
}

// Only triggers have exits: a box lifted off the floor it landed on hears nothing more.
TEST_F(ContactsTest, TheEndOfASolidContactIsNoTriggerExit) {
  CreateFloor();
  GameObject& box = CreateBox("box", {0, 1, 0});
  Step(60);
  ASSERT_THAT(log, UnorderedElementsAre("box collide floor", "floor collide box"));
  ASSERT_EQ(world().contactCount(), 1u);
  log.clear();
  BodyOf(box).SetUseGravity(false);
  BodyOf(box).SetVelocity({0, 5, 0});
  Step(30);
  EXPECT_EQ(world().contactCount(), 0u);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(ContactsTest, CollidersWithoutBodiesNeverReport) {
  CreateBox("wall", {0, 0, 0}, Body::None);
  CreateTrigger("zone", {0.2f, 0, 0});
  CreateBox("block", {0, 0.3f, 0}, Body::None);
  Step(5);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(ContactsTest, KinematicBodyReportsTriggerAndStaticOverlapsButIsNotPushed) {
  CreateTrigger("zone", {0, 0, 0}, glm::vec3(3));
  GameObject& mover = CreateBox("mover", {0, 0, 0}, Body::Kinematic);
  Step(3);
  EXPECT_THAT(log, UnorderedElementsAre("mover enter zone", "zone enter mover"));
  EXPECT_EQ(mover.transform().position(), glm::vec3(0));
}

TEST_F(ContactsTest, DisablingATriggerEndsItsPairSilentlyAndEnablingStartsANewOne) {
  GameObject& zone = CreateTrigger("zone", {0, 0, 0}, glm::vec3(3));
  CreateFlyer("flyer", {0, 0, 0}, 0);
  Step();
  log.clear();
  zone.GetComponent<BoxCollider>()->SetEnabled(false);
  Step(3);
  EXPECT_THAT(log, IsEmpty());
  zone.GetComponent<BoxCollider>()->SetEnabled(true);
  Step();
  EXPECT_THAT(log, UnorderedElementsAre("flyer enter zone", "zone enter flyer"));
}

TEST_F(ContactsTest, DestroyedTriggerGivesNoExitAndNoLaterCallbacks) {
  GameObject& zone = CreateTrigger("zone", {0, 0, 0}, glm::vec3(3));
  CreateFlyer("flyer", {0, 0, 0}, 4);
  Step();
  log.clear();
  Destroy(zone);
  Step(60);  // the flyer leaves where the zone was
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(ContactsTest, ColliderDisabledByACallbackHearsNothingMoreInThatStep) {
  // Three triggers overlap the flyer from the first step; its first callback switches its collider off.
  for (const char* name : {"a", "b", "c"}) CreateTrigger(name, {0, 0, 0}, glm::vec3(2));
  GameObject& flyer = CreateFlyer("flyer", {0, 0, 0}, 0);
  flyer.GetComponent<Probe>()->onContact = [](Probe& self, Collider&) {
    self.GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Step(3);
  const auto first =
      std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("flyer"); });
  ASSERT_NE(first, log.end());
  EXPECT_EQ(std::count_if(first + 1, log.end(),
                          [](const std::string& line) { return line.find("flyer") != std::string::npos; }),
            0)
      << ::testing::PrintToString(log);
}

TEST_F(ContactsTest, CallbacksThatDestroyObjectsAreSafe) {
  // Both sides destroy what they touch; the pairs overlap from the first step and keep arriving.
  for (const char* name : {"a", "b"}) CreateTrigger(name, {0, 0, 0}, glm::vec3(2));
  for (const char* name : {"x", "y"}) CreateFlyer(name, {0, 0, 0}, 0);
  for (const auto& object : engine.scene().objects())
    object->GetComponent<Probe>()->onContact = [](Probe& self, Collider& other) {
      Destroy(other.gameObject());
      Destroy(self.gameObject());
    };
  Step(5);
  EXPECT_TRUE(engine.scene().objects().empty());
  EXPECT_EQ(world().colliderCount(), 0u);
  EXPECT_EQ(world().bodyCount(), 0u);
}

TEST_F(ContactsTest, StaticColliderMovedByItsTransformReportsAtItsNewPlace) {
  GameObject& wall = CreateTrigger("wall", {10, 0, 0});
  CreateFlyer("sitter", {0, 0, 0}, 0);
  Step(3);
  EXPECT_THAT(log, IsEmpty());
  wall.transform().SetPosition({0.5f, 0, 0});  // as a tween would, one frame at a time
  Step();
  EXPECT_THAT(log, UnorderedElementsAre("sitter enter wall", "wall enter sitter"));
  RaycastHit hit;
  wall.GetComponent<BoxCollider>()->SetTrigger(false);
  wall.transform().SetPosition({20, 0, 0});
  Step();
  ASSERT_TRUE(world().Raycast({30, 0, 0}, {-1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.x, 20.5f, 1e-3f);
}

TEST_F(ContactsTest, TriggerOnAChildOfABodyReportsToTheBodysObjectToo) {
  CreateTrigger("gate", {3, 0, 0});
  GameObject& racer = CreateFlyer("racer", {0, 0, 0}, 6);
  GameObject& sensor = engine.scene().CreateObject("sensor", &racer.transform());
  sensor.transform().SetLocalPosition({0, 0, 0});
  sensor.AddComponent<BoxCollider>([](BoxCollider& box) {
    box.SetTrigger(true);
    box.SetSize(glm::vec3(0.5f));
  });
  EXPECT_EQ(sensor.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);  // bound at the next step
  Step();
  EXPECT_EQ(sensor.GetComponent<BoxCollider>()->attachedRigidbody(), &BodyOf(racer));
  Step(29);
  EXPECT_THAT(log, UnorderedElementsAre("racer enter gate", "gate enter racer", "racer enter gate",
                                        "gate enter sensor"));
}

// The order of one step's callbacks: exits first, then enters, each in the order the colliders of
// the pairs were made, the earlier-made side hearing first.
class DeliveryOrder;
struct OrderCase {
  const char* name;
  std::function<void(DeliveryOrder&)> build;  // then one step, and the log is cleared
  std::function<void(DeliveryOrder&)> act;    // then one step, whose log is compared
  std::vector<std::string> expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class DeliveryOrder : public PhysicsFixture, public ::testing::WithParamInterface<OrderCase> {
 public:
  using PhysicsFixture::CreateBox;
  using PhysicsFixture::CreateFlyer;
  using PhysicsFixture::CreateTrigger;
  using PhysicsFixture::Step;
  GameObject& Find(const std::string& name) { return *engine.scene().Find(name); }
  // Two flyers made and destroyed before the ones that matter: freed slots are taken again last
  // freed first, so the next two flyers get ids in the opposite order to the order they are made in.
  void Churn() {
    GameObject* low = &CreateFlyer("scrap1", {50, 0, 0}, 0);
    GameObject* high = &CreateFlyer("scrap2", {60, 0, 0}, 0);
    if (high->GetComponent<BoxCollider>()->Id().index < low->GetComponent<BoxCollider>()->Id().index)
      std::swap(low, high);
    Step();
    Destroy(*low);
    Destroy(*high);
    Step();
  }
};

TEST_P(DeliveryOrder, OneStepsCallbacksComeInTheDocumentedOrder) {
  GetParam().build(*this);
  Step();
  log.clear();
  GetParam().act(*this);
  Step();
  EXPECT_THAT(log, ElementsAreArray(GetParam().expected));
}

// A static wall touching the flyer's bottom face and a trigger around it, made in the given order.
void WallAndGate(DeliveryOrder& t, bool wallFirst, bool flyerFirst) {
  if (flyerFirst) t.CreateFlyer("f", {0, 0, 0}, 0);
  for (int i = 0; i < 2; ++i) {
    if ((i == 0) == wallFirst)
      t.CreateBox("wall", {0, -1, 0}, Body::None);
    else
      t.CreateTrigger("gate", {0, 0, 0}, glm::vec3(2));
  }
  if (!flyerFirst) t.CreateFlyer("f", {0, 0, 0}, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, DeliveryOrder,
    ::testing::Values(
        OrderCase{"ExitBeforeEnterWhenPassingStraightIntoTheNextTrigger",
                  [](DeliveryOrder& stage) {
                    stage.CreateTrigger("b", {5, 0, 0});  // made first, yet its enter comes after a's exit
                    stage.CreateTrigger("a", {0, 0, 0});
                    stage.CreateFlyer("f", {0, 0, 0}, 0);
                  },
                  [](DeliveryOrder& stage) {
                    stage.Find("f").transform().SetPosition({5, 0, 0});
                  },
                  {"a exit f", "f exit a", "b enter f", "f enter b"}},
        OrderCase{"CollisionAndTriggerEntersInTheOrderTheWallAndGateWereMade",
                  [](DeliveryOrder&) {},
                  [](DeliveryOrder& stage) { WallAndGate(stage, true, false); },
                  {"wall collide f", "f collide wall", "gate enter f", "f enter gate"}},
        OrderCase{"GateMadeBeforeTheWallIsToldFirst",
                  [](DeliveryOrder&) {},
                  [](DeliveryOrder& stage) { WallAndGate(stage, false, false); },
                  {"gate enter f", "f enter gate", "wall collide f", "f collide wall"}},
        OrderCase{"TheEarlierMadeSideHearsFirst",
                  [](DeliveryOrder&) {},
                  [](DeliveryOrder& stage) { WallAndGate(stage, true, true); },
                  {"f collide wall", "wall collide f", "f enter gate", "gate enter f"}},
        OrderCase{"RacersReachingTheFinishInOneStepInTheOrderTheyWereMade",
                  [](DeliveryOrder& stage) {
                    stage.CreateTrigger("finish", {0, 0, 0}, {10, 2, 1});
                    stage.Churn();
                    stage.CreateFlyer("r1", {-2, 0, -5}, 0);
                    stage.CreateFlyer("r2", {2, 0, -5}, 0);
                    // The ids alone would put r2 firsstage.
                    ASSERT_LT(stage.Find("r2").GetComponent<BoxCollider>()->Id().index,
                              stage.Find("r1").GetComponent<BoxCollider>()->Id().index);
                  },
                  [](DeliveryOrder& stage) {
                    stage.Find("r1").transform().SetPosition({-2, 0, 0});
                    stage.Find("r2").transform().SetPosition({2, 0, 0});
                  },
                  {"finish enter r1", "r1 enter finish", "finish enter r2", "r2 enter finish"}}));

// However the first callback takes the pickup away, the second racer in it never hears of it.
struct Removal {
  const char* name;
  std::function<void(GameObject& pickup)> remove;
};
void PrintTo(const Removal& r, std::ostream* os) { *os << r.name; }
class RemovedInDelivery : public PhysicsFixture, public ::testing::WithParamInterface<Removal> {};

TEST_P(RemovedInDelivery, PairsOfAColliderRemovedByAnEarlierCallbackAreDropped) {
  GameObject& holder = engine.scene().CreateObject("holder");
  GameObject& pickup = CreateTrigger("pickup", {0, 0, 0}, glm::vec3(2));
  pickup.transform().SetParent(&holder.transform());
  CreateFlyer("a", {-0.6f, 0, 0}, 0).GetComponent<Probe>()->onContact = [this](Probe&, Collider& other) {
    GetParam().remove(other.gameObject());
  };
  CreateFlyer("b", {0.6f, 0, 0}, 0);
  Step(3);
  EXPECT_THAT(log, ElementsAreArray({"pickup enter a", "a enter pickup"}));
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, RemovedInDelivery,
    ::testing::Values(
        Removal{"ColliderDisabled", [](GameObject& p) { p.GetComponent<BoxCollider>()->SetEnabled(false); }},
        Removal{"ObjectDeactivated", [](GameObject& p) { p.SetActive(false); }},
        Removal{"ColliderDestroyed", [](GameObject& p) { Destroy(*p.GetComponent<BoxCollider>()); }},
        Removal{"ObjectDestroyed", [](GameObject& p) { Destroy(p); }},
        Removal{"ParentDestroyed", [](GameObject& p) { Destroy(p.transform().parent()->gameObject()); }}));

TEST_F(ContactsTest, ReceiverDestroyedByAnEarlierCallbackHearsNoMore) {
  // Two probes on the flyer: the first destroys the second, which must not be called after that.
  CreateTrigger("zone", {0, 0, 0}, glm::vec3(2));
  GameObject& flyer = CreateFlyer("flyer", {0, 0, 0}, 0);
  Probe& second = flyer.AddComponent<Probe>([this](Probe& probe) { probe.log = &log; });
  flyer.GetComponent<Probe>()->onContact = [&second](Probe&, Collider&) { Destroy(second); };
  Step();
  EXPECT_THAT(log, ElementsAreArray({"zone enter flyer", "flyer enter zone"}));
}

TEST_F(ContactsTest, StaticColliderDeepInAHierarchyMovesWithItsAncestors) {
  GameObject& root = engine.scene().CreateObject("track");
  GameObject& segment = engine.scene().CreateObject("segment", &root.transform());
  GameObject& wall = CreateBox("wall", {0, 0, 0}, Body::None);
  wall.transform().SetParent(&segment.transform());
  segment.transform().SetLocalPosition({0, 0, 10});
  Step();
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast({0, 10, 10}, {0, -1, 0}, 20, hit));
  root.transform().SetPosition({5, 0, 0});  // neither the wall's nor its parent's own pose changes
  root.transform().SetLocalScale(glm::vec3(2));
  Step();
  EXPECT_FALSE(world().Raycast({0, 10, 10}, {0, -1, 0}, 20, hit));
  ASSERT_TRUE(world().Raycast({5, 10, 20}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);  // scaled twice over: 2 m tall
}

}  // namespace
}  // namespace engine::testing
