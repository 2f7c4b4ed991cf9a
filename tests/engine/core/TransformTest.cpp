/*
 * Checks the angle maths and the transform hierarchy, including cached world poses. The angle
 * tests need no engine; the others build small hierarchies in a scene and compare world and local
 * poses after moves and re-parenting. The last suite applies one change at a time to a fixed chain
 * of transforms, then compares what the cache returns with a matrix composed afresh from the local
 * poses. A version number read before and after the change tells whether the cache noticed it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/core/Math.h"
#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

// Bounds the length of the difference, so the tolerance covers the whole vector and not each
// component. Used on Euler angles it works in plain degrees: 359.9999 and 0 count as far apart
// although they are nearly the same angle.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
  EXPECT_LT(glm::length(a - b), tolerance)
      << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

struct EulerCase {
  glm::vec3 in;
  glm::vec3 out;
};
// The test library finds this by argument-dependent lookup, so it has to stay in the namespace of
// EulerCase.
void PrintTo(const EulerCase& c, std::ostream* os) {
  *os << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
}

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
  ExpectNear(QuatToEuler(EulerToQuat(GetParam().in)), GetParam().out);
}

// Angles outside one turn come back folded: -10 + 360 = 350, 450 - 360 = 90 and -90 + 360 = 270.
// The others are already in range and must return unchanged.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-10, 0, 0}, {350, 0, 0}}, EulerCase{{0, 450, 0}, {0, 90, 0}},
                      EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{30, 200, 350}, {30, 200, 350}}));

TEST(Angles, YawTurnsForwardTowardsRightAndDeltaAngleFolds) {
  ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});  // pitch down is positive x
  // From 350 to 10 the short way crosses zero, giving +20 and not -340; swapping the arguments
  // flips the sign.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
  // A tiny negative angle lands next to the upper end: -0.0001 + 360 is about 359.9999. Floats
  // there are about 0.00003 apart, so the result can stay below 360.
  EXPECT_FLOAT_EQ(WrapAngle(-0.0001f) < 360.0f ? 1 : 0, 1);
}

class Hierarchy : public EngineFixture {};

TEST_F(Hierarchy, ChildWorldPoseFollowsTheParent) {
  Transform& parent = scene().CreateObject("p").transform();
  Transform& child = scene().CreateObject("c", &parent).transform();
  child.SetLocalPosition({0, 0, 2});
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  // Scale applies first, then rotation, then translation: (0, 0, 2) doubles to (0, 0, 4), a yaw of
  // 90 turns it to (4, 0, 0), and the parent's position makes it (14, 0, 0).
  ExpectNear(child.position(), {14, 0, 0});
  ExpectNear(child.eulerAngles(), {0, 90, 0});
  child.SetPosition({10, 0, 0});
  ExpectNear(child.localPosition(), {0, 0, 0});
}

TEST_F(Hierarchy, ReparentingKeepsTheWorldPoseUnlessAsked) {
  Transform& a = scene().CreateObject("a").transform();
  Transform& b = scene().CreateObject("b").transform();
  Transform& item = scene().CreateObject("item").transform();
  a.SetPosition({5, 0, 0});
  b.SetPosition({0, 3, 0});
  b.SetEulerAngles({0, 180, 0});
  item.SetPosition({1, 1, 1});
  item.SetParent(&a);
  ExpectNear(item.position(), {1, 1, 1});
  item.SetParent(&b);
  // The local pose has to absorb the new parent's half turn: (1, 1, 1) - (0, 3, 0) = (1, -2, 1),
  // which turned back by 180 degrees is (-1, -2, -1).
  ExpectNear(item.position(), {1, 1, 1});
  ExpectNear(item.eulerAngles(), {0, 0, 0});
  // With false the local pose stays and the world pose gives way: (-1, -2, -1) under a at (5, 0,
  // 0) puts the item at (4, -2, -1).
  item.SetParent(&a, false);
  ExpectNear(item.position(), a.TransformPoint(item.localPosition()));
  item.SetParent(nullptr);
  EXPECT_EQ(a.childCount(), 0u);
}

TEST_F(Hierarchy, ParentingUnderADescendantIsRefused) {
  Transform& a = scene().CreateObject("a").transform();
  Transform& b = scene().CreateObject("b", &a).transform();
  // Accepting this would close a loop, and a walk up the parents would not end. Both links must
  // stay as they were.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

// World poses are cached; every change above a transform must reach it. The chain is
// root -> mid -> leaf, with a sibling of mid and a second root to re-parent under.
struct PoseChange {
  const char* name;
  std::function<void(Transform& root, Transform& mid, Transform& leaf, Transform& sibling, Transform& other)>
      apply;
  bool moves;  // whether the leaf's world pose may change (its version must then move too)
};
void PrintTo(const PoseChange& c, std::ostream* os) { *os << c.name; }

// The fixture already brings the test base class, so only the parameter interface is mixed in;
// TestWithParam would add that base a second time.
class CachedWorldPose : public EngineFixture, public ::testing::WithParamInterface<PoseChange> {};

// Composes the local poses from scratch, as a reference for the cache.
glm::mat4 ComposedMatrix(const Transform& t) {
  const glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1), t.localScale());
  // The parent's matrix goes on the left, so a point passes through the local pose first and the
  // root's last.
  return t.parent() ? ComposedMatrix(*t.parent()) * local : local;
}

TEST_P(CachedWorldPose, FollowsEveryChangeAboveIt) {
  Transform& root = scene().CreateObject("root").transform();
  Transform& mid = scene().CreateObject("mid", &root).transform();
  Transform& leaf = scene().CreateObject("leaf", &mid).transform();
  Transform& sibling = scene().CreateObject("sibling", &root).transform();
  Transform& other = scene().CreateObject("other").transform();
  root.SetPosition({1, 2, 3});
  mid.SetLocalPosition({0, 0, 4});
  mid.SetLocalEulerAngles({0, 30, 0});
  leaf.SetLocalPosition({1, 0, 0});
  // Only the leaf is scaled unevenly. An uneven scale above a turned transform could shear, and
  // then the axis and scale checks below would no longer describe a plain rotation and scale.
  leaf.SetLocalScale({1, 2, 1});
  other.SetPosition({-5, 0, 0});
  other.SetEulerAngles({0, 0, 45});
  other.SetLocalScale(glm::vec3(0.5f));
  // Read everything once so that the cache holds the old values.
  const glm::vec3 before = leaf.position();
  (void)leaf.rotation(), (void)leaf.lossyScale(), (void)leaf.localToWorldMatrix();
  // Taken after the reads above, so that filling the cache cannot be mistaken for a change.
  const uint64_t version = leaf.worldVersion();

  GetParam().apply(root, mid, leaf, sibling, other);

  const glm::mat4 expected = ComposedMatrix(leaf);
  ExpectNear(leaf.position(), glm::vec3(expected[3]), 1e-4f);
  ExpectNear(leaf.TransformPoint({0, 1, 0}), glm::vec3(expected * glm::vec4(0, 1, 0, 1)), 1e-4f);
  // Column 2 is the leaf's forward axis with its scale still in it, hence the normalising; column
  // 3 above is its position.
  ExpectNear(leaf.rotation() * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(expected[2])), 1e-4f);
  glm::vec3 scale(1);
  // Multiplies the local scales up to the root. With the root scaled to 3, the leaf's (1, 2, 1)
  // becomes (3, 6, 3).
  for (const Transform* t = &leaf; t; t = t->parent()) scale *= t->localScale();
  ExpectNear(leaf.lossyScale(), scale, 1e-4f);
  // The version must move even when a re-parented leaf keeps its world pose. In the other branch
  // the position is compared exactly, since nothing above the leaf has changed.
  if (GetParam().moves) {
    EXPECT_NE(leaf.worldVersion(), version);
  } else {
    EXPECT_EQ(leaf.worldVersion(), version);
    EXPECT_EQ(leaf.position(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CachedWorldPose,
    ::testing::Values(
        PoseChange{"RootMoved",
                   [](Transform& r, Transform&, Transform&, Transform&, Transform&) {
                     r.SetPosition({7, 0, 0});
                   },
                   true},
        PoseChange{"MidTurned",
                   [](Transform&, Transform& m, Transform&, Transform&, Transform&) {
                     m.SetLocalEulerAngles({0, 120, 0});
                   },
                   true},
        PoseChange{"RootScaled",
                   [](Transform& r, Transform&, Transform&, Transform&, Transform&) {
                     r.SetLocalScale(glm::vec3(3));
                   },
                   true},
        PoseChange{"LeafMoved",
                   [](Transform&, Transform&, Transform& l, Transform&, Transform&) {
                     l.SetLocalPosition({0, 5, 0});
                   },
                   true},
        PoseChange{"LeafReparentedKeepingItsWorldPose",
                   [](Transform&, Transform&, Transform& l, Transform&, Transform& o) { l.SetParent(&o); },
                   true},
        PoseChange{
            "LeafReparentedKeepingItsLocalPose",
            [](Transform&, Transform&, Transform& l, Transform&, Transform& o) { l.SetParent(&o, false); },
            true},
        PoseChange{
            "MidReparentedUnderTheOtherRoot",
            [](Transform&, Transform& m, Transform&, Transform&, Transform& o) { m.SetParent(&o, false); },
            true},
        PoseChange{
            "LeafMadeARoot",
            [](Transform&, Transform&, Transform& l, Transform&, Transform&) { l.SetParent(nullptr, false); },
            true},
        PoseChange{"SiblingAndOtherRootMoved",
                   [](Transform&, Transform&, Transform&, Transform& s, Transform& o) {
                     // The sibling shares a parent with mid but is not above the leaf, and the
                     // other root is in a different tree, so neither change may reach the leaf.
                     s.SetPosition({9, 9, 9});
                     o.SetLocalScale(glm::vec3(4));
                   },
                   false}));

}  // namespace
}  // namespace engine::testing
