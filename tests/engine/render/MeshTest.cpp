// Every primitive is a closed-looking, outward-facing mesh inside the unit cube; the renderer culls
// back faces, so a wrongly wound triangle would be a hole in the picture.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace engine {

// Test lists show the primitive by its name (found by argument lookup, so beside the type).
static void PrintTo(PrimitiveType type, std::ostream* os) {
  static const char* const kNames[] = {"Box", "Cylinder", "Cone", "Sphere", "Capsule", "Wedge"};
  *os << kNames[int(type)];
}

namespace {

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveType> {};

TEST_P(PrimitiveTest, FitsTheUnitCubeWithOutwardCounterClockwiseFaces) {
  const auto mesh = Mesh::Primitive(GetParam());
  ASSERT_TRUE(mesh);
  ASSERT_FALSE(mesh->indices().empty());
  ASSERT_EQ(mesh->indices().size() % 3, 0u);
  EXPECT_EQ(Mesh::Primitive(GetParam()), mesh) << "primitives are cached";
  // The capsule is half as thick as it is tall (radius 0.25); the others fill the cube.
  const glm::vec3 half =
      GetParam() == PrimitiveType::Capsule ? glm::vec3(0.25f, 0.5f, 0.25f) : glm::vec3(0.5f);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(mesh->bounds().min[axis], -half[axis], 1e-5f);
    EXPECT_NEAR(mesh->bounds().max[axis], half[axis], 1e-5f);
  }
  const auto& v = mesh->vertices();
  for (const auto& vertex : v) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
  const glm::vec3 inside = GetParam() == PrimitiveType::Wedge ? glm::vec3(0, -0.3f, 0.3f) : glm::vec3(0);
  const auto& idx = mesh->indices();
  for (size_t t = 0; t < idx.size(); t += 3) {
    ASSERT_LT(idx[t + 2], v.size());
    const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    const glm::vec3 face = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t / 3 << " is a sliver, set up for nothing";
    const glm::vec3 centre = (a + b + c) / 3.0f;
    // Counter-clockwise seen from outside: the winding normal points away from the inside.
    EXPECT_GT(glm::dot(face, centre - inside), 0.0f) << "triangle " << t / 3;
    EXPECT_GT(glm::dot(face, v[idx[t]].normal), 0.0f) << "triangle " << t / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveTest,
                         ::testing::Values(PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Cone,
                                           PrimitiveType::Sphere, PrimitiveType::Capsule,
                                           PrimitiveType::Wedge));

TEST(Mesh, IdsAreUniqueAndBoundsFollowTheVertices) {
  const Mesh a({{{-1, 0, 2}, {0, 1, 0}}, {{3, 1, -2}, {0, 1, 0}}, {{0, 5, 0}, {0, 1, 0}}}, {0, 1, 2});
  const Mesh b({}, {});
  EXPECT_NE(a.id(), b.id());
  EXPECT_EQ(a.bounds().min, glm::vec3(-1, 0, -2));
  EXPECT_EQ(a.bounds().max, glm::vec3(3, 5, 2));
  EXPECT_EQ(b.bounds().size(), glm::vec3(0));
}

}  // namespace
}  // namespace engine
