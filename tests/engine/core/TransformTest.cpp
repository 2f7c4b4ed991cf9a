#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/core/Math.h"
#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
  EXPECT_LT(glm::length(a - b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                           << b.y << ", " << b.z << ")";
}

struct EulerCase {
  glm::vec3 in;
  glm::vec3 out;
};
void PrintTo(const EulerCase& c, std::ostream* os) { *os << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")"; }

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
  ExpectNear(QuatToEuler(EulerToQuat(GetParam().in)), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, 0, 0}, {350, 0, 0}}, EulerCase{{0, 450, 0}, {0, 90, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{30, 200, 350}, {30, 200, 350}}));

TEST(Angles, YawTurnsForwardTowardsRightAndDeltaAngleFolds) {
  ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});  // pitch down is positive x
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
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
  ExpectNear(item.position(), {1, 1, 1});
  ExpectNear(item.eulerAngles(), {0, 0, 0});
  item.SetParent(&a, false);
  ExpectNear(item.position(), a.TransformPoint(item.localPosition()));
  item.SetParent(nullptr);
  EXPECT_EQ(a.childCount(), 0u);
}

TEST_F(Hierarchy, ParentingUnderADescendantIsRefused) {
  Transform& a = scene().CreateObject("a").transform();
  Transform& b = scene().CreateObject("b", &a).transform();
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace engine::testing
