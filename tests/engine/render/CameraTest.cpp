// Projection maths of the camera and the choice of the main camera.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

// Works on a 100 by 200 screen, which keeps pixel results easy to check by hand. The size is set
// through a static call and would reach later tests, so the destructor sets 540 by 960 again.
class CameraTest : public EngineFixture {
 protected:
  CameraTest() { Screen::SetSize(100, 200); }
  ~CameraTest() override { Screen::SetSize(540, 960); }
  // With the default angles the camera looks along +z with +y up.
  Camera& Make(const char* name, const glm::vec3& position = {0, 0, 0}, const glm::vec3& euler = {0, 0, 0}) {
    GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    return object.AddComponent<Camera>();
  }
};

struct ScreenCase {
  glm::vec3 world;
  glm::vec3 expected;  // pixels from the top-left, and distance in front
};

// Half the height at distance 10 is 10 * tan(45°) = 10 units, so 200 pixels show 20 units, or 10
// pixels for each. The point (-2.5, 6, 0) is 2.5 left of the camera and 5 above it, which gives x
// = 50 - 25 = 25 and y = 100 - 50 = 50, as y counts down from the top.
TEST_F(CameraTest, WorldToScreenPointUsesTheVerticalFieldOfView) {
  Camera& camera = Make("Camera", {0, 1, -10});
  camera.fieldOfView = 90.0f;
  // 100×200 view, 90° vertical: at 10 units in front the picture is 20 high and 10 wide.
  const ScreenCase cases[] = {
      {{0, 1, 0}, {50, 100, 10}},    {{0, 11, 0}, {50, 0, 10}},     // top edge
      {{0, -9, 0}, {50, 200, 10}},                                  // bottom edge
      {{5, 1, 0}, {100, 100, 10}},                                  // right edge
      {{-2.5f, 6, 0}, {25, 50, 10}}, {{0, 1, -15}, {50, 100, -5}},  // behind: negative distance
  };
  for (const ScreenCase& c : cases) {
    const glm::vec3 screen = camera.WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.z, c.expected.z, 1e-4f);
    // For a point behind the camera only the negative distance is checked, not the pixel.
    if (c.expected.z > 0) {
      EXPECT_NEAR(screen.x, c.expected.x, 1e-3f) << c.world.x << "," << c.world.y;
      EXPECT_NEAR(screen.y, c.expected.y, 1e-3f) << c.world.x << "," << c.world.y;
    }
  }
}

TEST_F(CameraTest, PoseComesFromTheObjectsWorldTransform) {
  GameObject& rig = scene().CreateObject("Rig");
  rig.transform().SetPosition({5, 0, 0});
  rig.transform().SetEulerAngles({0, 90, 0});  // looking along +x
  // The camera's object has no position or turn of its own, so its pose comes wholly from the rig:
  // from x = 5 the point at x = 15 is 10 ahead.
  GameObject& object = scene().CreateObject("Camera", &rig.transform());
  Camera& camera = object.AddComponent<Camera>();
  camera.fieldOfView = 90.0f;
  EXPECT_NEAR(camera.WorldToScreenPoint({15, 0, 0}).x, 50, 1e-3f);
  EXPECT_NEAR(camera.WorldToScreenPoint({15, 0, 0}).z, 10, 1e-4f);
  // +z is to the left when looking along +x with +y up.
  EXPECT_LT(camera.WorldToScreenPoint({15, 0, 2}).x, 50);
  // Moving only the parent must move the camera too; from the origin it is now x = 10 that lies 10
  // ahead.
  rig.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(camera.WorldToScreenPoint({10, 0, 0}).z, 10, 1e-4f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarPlanesToTheDepthRange) {
  Camera& camera = Make("Camera");
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 200.0f;
  // The argument is width divided by height, here 100 / 200.
  const glm::mat4 projection = camera.ProjectionMatrix(0.5f);
  // Takes a distance straight ahead as positive z and divides by w, which gives the depth after
  // projection: -1 at the near plane and 1 at the far one.
  auto depth = [&](float z) {
    const glm::vec4 clip = projection * glm::vec4(0, 0, z, 1);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(depth(0.5f), -1.0f, 1e-5f);
  EXPECT_NEAR(depth(200.0f), 1.0f, 1e-4f);
  EXPECT_LT(depth(10.0f), depth(20.0f));
  // The field of view is left at its default, whose half is the 30° used here. At distance 10 the
  // half height is about 5.77, and times 0.5 the half width is about 2.89, so this point lies on
  // the right edge, where x is 1.
  const glm::vec4 corner = projection * glm::vec4(std::tan(glm::radians(30.0f)) * 0.5f * 10, 0, 10, 1);
  EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenPointToRayInvertsWorldToScreenPoint) {
  Camera& camera = Make("Camera", {1, 2, 3}, {20, 30, 0});
  // Pixel (50, 100) is the middle of the screen, so its ray must run along the camera's forward
  // direction.
  const Ray centre = camera.ScreenPointToRay({50, 100});
  EXPECT_NEAR(glm::length(centre.direction - camera.transform().forward()), 0, 1e-4f);
  const glm::vec2 pixel(12, 170);
  const Ray ray = camera.ScreenPointToRay(pixel);
  // Every point along the ray falls on the same pixel, so the distance of 7 is a free choice.
  const glm::vec3 screen = camera.WorldToScreenPoint(ray.origin + ray.direction * 7.0f);
  EXPECT_NEAR(screen.x, pixel.x, 1e-2f);
  EXPECT_NEAR(screen.y, pixel.y, 1e-2f);
}

// Walks through the order of choice: a tagged camera wins over one made earlier, and without a
// usable tagged one the untagged camera serves. Disabling the component and deactivating its
// object both rule a camera out.
TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = Make("First");
  Camera& tagged = Make("Tagged");
  EXPECT_EQ(Camera::main(), &first);
  tagged.gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(), &tagged);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &first);
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabled again first, so that the null below is due to the destruction and not to the camera
  // being disabled.
  tagged.SetEnabled(true);
  Destroy(tagged.gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(Camera::main(), nullptr);
  // The first camera still exists on its inactive object, so the list leaves such cameras out.
  EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace
}  // namespace engine::testing
