// Trigger and collision callbacks: who hears them, when, and what happens when colliders go away.
#include <algorithm>

#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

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
  flyer.GetComponent<Probe>()->onContact = [](Probe& self, Collider&) { self.GetComponent<BoxCollider>()->SetEnabled(false); };
  Step(3);
  const auto first = std::find_if(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("flyer"); });
  ASSERT_NE(first, log.end());
  EXPECT_EQ(std::count_if(first + 1, log.end(), [](const std::string& line) { return line.find("flyer") != std::string::npos; }), 0)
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
  EXPECT_THAT(log, UnorderedElementsAre("racer enter gate", "gate enter racer", "racer enter gate", "gate enter sensor"));
}

}  // namespace
}  // namespace engine::testing
