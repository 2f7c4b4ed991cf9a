// Bodies: gravity, MovePosition, teleports, kinematic pushing, frozen axes, joints.
#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"

namespace engine::testing {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FallsUnderDefaultGravityUnlessTurnedOffOrChanged) {
  EXPECT_EQ(world().gravity(), glm::vec3(0, -9.81f, 0));
  GameObject& faller = CreateBox("faller", {0, 10, 0});
  GameObject& floater = CreateBox("floater", {5, 10, 0});
  BodyOf(floater).SetUseGravity(false);
  Step(60);
  EXPECT_NEAR(BodyOf(faller).velocity().y, -9.81f, 0.05f);
  // After one second the exact drop is 4.905 m. Integrating in 60 steps with the velocity updated
  // first gives about 4.99 m, so the tolerance has to be wider than that difference.
  EXPECT_NEAR(faller.transform().position().y, 10 - 0.5f * 9.81f, 0.1f);
  EXPECT_EQ(floater.transform().position(), glm::vec3(5, 10, 0));

  world().SetGravity({0, 0, 0});
  // Taking gravity away does not take away the speed already gained, so it is zeroed before
  // checking that none comes back.
  BodyOf(faller).SetVelocity({0, 0, 0});
  Step(10);
  EXPECT_EQ(BodyOf(faller).velocity(), glm::vec3(0));
}

TEST_F(RigidbodyTest, MovePositionAndRotationTakeEffectInTheNextStep) {
  GameObject& box = CreateFlyer("box", {0, 0, 0}, 0);
  Step();
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  BodyOf(box).MovePosition({2, 3, 4});
  BodyOf(box).MoveRotation(turned);
  // Until the next step the two views differ on purpose: the transform still shows the old place,
  // while the body already reports the requested one.
  EXPECT_EQ(box.transform().position(), glm::vec3(0));
  EXPECT_EQ(BodyOf(box).position(), glm::vec3(2, 3, 4));
  Step();
  EXPECT_NEAR(glm::distance(box.transform().position(), glm::vec3(2, 3, 4)), 0, 1e-5f);
  // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1. The
  // absolute value accepts both.
  EXPECT_NEAR(glm::abs(glm::dot(box.transform().rotation(), turned)), 1, 1e-5f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  GameObject& box = CreateFlyer("box", {0, 0, 0}, 3);
  Step(10);
  box.transform().SetPosition({100, 5, 0});
  Step();
  // The teleport replaces the path of the first ten steps, and then one step at 3 m/s adds 0.05 m,
  // giving 100.05.
  EXPECT_NEAR(box.transform().position().x, 100 + 3.0f / 60, 1e-4f);
  EXPECT_NEAR(box.transform().position().y, 5, 1e-5f);
  EXPECT_NEAR(BodyOf(box).velocity().x, 3, 1e-4f);
}

TEST_F(RigidbodyTest, ChildObjectOfABodyFollowsItAndTeleportsWithItsParent) {
  GameObject& parent = engine.scene().CreateObject("rig");
  GameObject& box = CreateFlyer("box", {0, 0, 0}, 0);
  box.transform().SetParent(&parent.transform());
  Step();
  // The body has to notice a move that reaches it only through its parent, by its world position
  // and not by a change to its own local one.
  parent.transform().SetPosition({0, 7, 0});  // the body's own transform is untouched
  Step();
  EXPECT_NEAR(BodyOf(box).position().y, 7, 1e-5f);
  EXPECT_NEAR(box.transform().position().y, 7, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndPushesDynamicBodies) {
  CreateFloor();
  GameObject& pusher = CreateBox("pusher", {0, 0.5f, 0}, Body::Kinematic, {1, 1, 3});
  GameObject& crate = CreateBox("crate", {1.2f, 0.5f, 0});
  for (int i = 1; i <= 60; ++i) {
    // Each target is worked out from i and not from the current position, so errors do not add up:
    // 60 moves of 0.05 m end at exactly 3 m, a speed of 3 m/s.
    BodyOf(pusher).MovePosition({i * 0.05f, 0.5f, 0});
    Step();
  }
  EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);
  // Two boxes 1 m wide touch at a centre distance of 1 m, so the crate should be near x = 4 or
  // beyond. The limit of 3.6 leaves some slack.
  EXPECT_GT(crate.transform().position().x, 3.6f);  // shoved ahead of the pusher
  // The crate also reports the floor it stands on, so the log is searched for this line instead of
  // being compared as a whole.
  EXPECT_NE(std::find(log.begin(), log.end(), "crate collide pusher"), log.end());
}

// The test spins about y alone, so only a constraint that includes y should stop it.
struct SpinCase {
  RigidbodyConstraints constraints;
  bool turnsAboutY;
};
void PrintTo(const SpinCase& c, std::ostream* os) { *os << "constraints=" << int(c.constraints); }
class FrozenRotationTest : public PhysicsFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(FrozenRotationTest, FrozenAxesDoNotTurn) {
  GameObject& box = CreateFlyer("box", {0, 0, 0}, 0);
  BodyOf(box).SetConstraints(GetParam().constraints);
  Step();
  // Spin is attempted in two ways, by setting the velocity and by an impulse, and a frozen axis
  // must resist both. The velocity alone would turn a free box 1 radian, about 57 degrees, in 20
  // steps.
  BodyOf(box).SetAngularVelocity({0, 3, 0});
  BodyOf(box).AddTorque({0, 50, 0}, ForceMode::Impulse);
  Step(20);
  const float turned = glm::degrees(glm::angle(box.transform().rotation()));
  if (GetParam().turnsAboutY)
    EXPECT_GT(turned, 20);
  else
    EXPECT_NEAR(turned, 0, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Axes, FrozenRotationTest,
                         ::testing::Values(SpinCase{RigidbodyConstraints::None, true},
                                           SpinCase{RigidbodyConstraints::FreezeRotationX, true},
                                           SpinCase{RigidbodyConstraints::FreezeRotationY, false},
                                           SpinCase{RigidbodyConstraints::FreezeRotation, false}));

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsColliderStatic) {
  CreateTrigger("zone", {0, 0, 0}, glm::vec3(3));
  GameObject& box = CreateFlyer("box", {0, 0, 0}, 2);
  Step();
  // One overlap gives two lines, since the zone and the box each report the other.
  EXPECT_EQ(log.size(), 2u);
  Destroy(BodyOf(box));
  Step(60);
  EXPECT_EQ(box.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  // Destroy takes effect at the end of the frame, after that frame's step.
  EXPECT_NEAR(box.transform().position().x, 2 * 2.0f / 60, 1e-4f);
  // The body is gone from the world although the object and its collider live on.
  EXPECT_EQ(world().bodyCount(), 0u);
}

TEST_F(RigidbodyTest, CharacterJointHoldsAChainTogetherAndSurvivesLosingABody) {
  GameObject& top = CreateBox("top", {0, 10, 0}, Body::Kinematic, glm::vec3(0.4f));
  GameObject* previous = &top;
  std::vector<GameObject*> links;
  for (int i = 1; i <= 3; ++i) {
    GameObject& link =
        CreateBox("link" + std::to_string(i), {0, 10 - i * 0.5f, 0}, Body::Dynamic, glm::vec3(0.4f));
    // The body to hang from is read through a reference to previous, so it must be taken before
    // previous moves on to this link. Otherwise the link would be joined to itself.
    link.AddComponent<CharacterJoint>([&](CharacterJoint& joint) {
      joint.connectedBody = previous->GetComponent<Rigidbody>();
      // Links are 0.5 m apart, so a point 0.25 m above the centre lies midway to the neighbour
      // above.
      joint.anchor = {0, 0.25f, 0};
      joint.axis = {0, 1, 0};
    });
    links.push_back(&link);
    previous = &link;
  }
  BodyOf(*links.back()).SetVelocity({4, 0, 0});  // swing the chain
  Step(120);
  for (GameObject* link : links) EXPECT_TRUE(link->GetComponent<CharacterJoint>()->IsBound());
  // Three spacings of 0.5 m make 1.5 m at full stretch, so a longer distance means a joint has
  // given way.
  EXPECT_LT(glm::distance(links.back()->transform().position(), top.transform().position()), 1.6f);
  EXPECT_TRUE(log.empty()) << "jointed bodies must not collide with each other";

  // The third link hung from this one and loses its joint. The first is joined to the top and
  // keeps its own. After this, links[1] must not be used again.
  Destroy(*links[1]);
  Step(30);
  EXPECT_FALSE(links[2]->GetComponent<CharacterJoint>()->IsBound());
  EXPECT_TRUE(links[0]->GetComponent<CharacterJoint>()->IsBound());
  // At rest the link hangs at 8.5 m, and half a second of free fall takes it about 1.2 m down.
  EXPECT_LT(links[2]->transform().position().y, 8.0f);  // the end link fell away
}

}  // namespace
}  // namespace engine::testing
