// Real pixels of a drawn frame: the sky, a lit box where the camera sees it, the overlay, PNG output.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Overlay.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderSettings.h"

namespace engine::testing {
namespace {

using ScreenshotTest = RenderFixture;

TEST_F(ScreenshotTest, SkyIsAGradientFromZenithToHorizon) {
  AddCamera({0, 1, 0}, 90.0f);
  Frame();
  const RenderSettings& sky = RenderSettings::Current();
  const glm::vec4 top = At(kWidth / 2, 0);
  const glm::vec4 middle = At(kWidth / 2, kHeight / 2 - 1);
  // Looking level, the top edge is 45° up and the middle is the horizon.
  EXPECT_GT(top.b, top.r + 0.2f);
  EXPECT_NEAR(middle.r, sky.skyHorizonColor.r, 0.08f);
  EXPECT_NEAR(middle.b, sky.skyHorizonColor.b, 0.08f);
  EXPECT_LT(top.r, middle.r - 0.2f);
  // Monotonic down the upper half: the zenith colour fades into the horizon colour.
  for (int y = 8; y < kHeight / 2; y += 8)
    EXPECT_GE(At(kWidth / 2, y).r + 0.01f, At(kWidth / 2, y - 8).r) << y;
}

TEST_F(ScreenshotTest, RedBoxInFrontOfTheCameraFillsTheCentre) {
  AddCamera({0, 0, -4});
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  AddBox({50, 0, 0}, {0, 1, 0, 1});  // far off to the side: culled, not drawn
  Frame();
  const glm::vec4 centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 0.25f);
  EXPECT_LT(centre.g, 0.05f);
  EXPECT_LT(centre.b, 0.05f);
  // A unit box 4.5 units away with a 60° view spans about 0.38 of the picture's height.
  const glm::vec4 above = At(kWidth / 2, kHeight / 2 - int(kHeight * 0.25f));
  EXPECT_GT(above.b, above.r) << "sky above the box";
  EXPECT_EQ(RenderSystem::LastStats().drawnRenderers, 1);
  EXPECT_EQ(RenderSystem::LastStats().culledRenderers, 1);
}

TEST_F(ScreenshotTest, LitTopFaceIsBrighterThanTheSideAwayFromTheLight) {
  // Seen from above and in front: the top face faces the sun, the front face (-z) faces away.
  Camera& camera = AddCamera({0, 3, -3});
  camera.transform().LookAt({0, 0, 0});
  AddBox({0, 0, 0}, {1, 1, 1, 1}, glm::vec3(2));
  Frame();
  const glm::vec4 topFace = At(kWidth / 2, kHeight / 2 - 6);
  const glm::vec4 frontFace = At(kWidth / 2, kHeight / 2 + 12);
  EXPECT_GT(topFace.r, frontFace.r + 0.15f);
}

TEST_F(ScreenshotTest, DisabledRendererAndTransparentMaterialDrawNothing) {
  AddCamera({0, 0, -4});
  MeshRenderer& box = AddBox({0, 0, 0}, {1, 0, 0, 1});
  box.SetEnabled(false);
  Frame();
  EXPECT_LT(At(kWidth / 2, kHeight / 2).r, 0.9f);
  EXPECT_GT(At(kWidth / 2, kHeight / 2).b, 0.5f);
  box.SetEnabled(true);
  box.material().SetColor(glm::vec4(1, 0, 0, 0));
  Frame();
  EXPECT_GT(At(kWidth / 2, kHeight / 2).b, 0.5f);
}

TEST_F(ScreenshotTest, FogTintsFarObjectsTowardsTheFogColour) {
  AddCamera({0, 0, -4});
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  RenderSettings& settings = RenderSettings::Current();
  settings.fogStart = 0.0f;
  settings.fogEnd = 4.2f;
  Frame();
  const glm::vec4 fogged = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(fogged.g, 0.6f);  // almost all fog colour
  settings.fog = false;
  Frame();
  EXPECT_LT(At(kWidth / 2, kHeight / 2).g, 0.05f);
}

TEST_F(ScreenshotTest, BlobShadowDarkensTheFloorUnderADynamicObject) {
  Camera& camera = AddCamera({0, 4, -4});
  camera.transform().LookAt({0, 0, 0});
  AddBox({0, -0.5f, 0}, {1, 1, 1, 1}, {20, 1, 20});
  Frame();
  const glm::vec4 bare = At(kWidth / 2, kHeight / 2);
  GameObject& hovering = scene().CreateObject("Hover");
  hovering.transform().SetPosition({0, 1.5f, 0});
  hovering.AddComponent<BlobShadow>([](BlobShadow& b) {
    b.radius = 1.0f;
    b.opacity = 0.8f;
  });
  Frame();
  EXPECT_EQ(RenderSystem::LastStats().blobShadows, 1);
  EXPECT_LT(At(kWidth / 2, kHeight / 2).r, bare.r - 0.2f);
}

TEST_F(ScreenshotTest, OverlayRectDrawsAfterPassesAtItsOpacity) {
  AddCamera({0, 0, -4});
  std::vector<std::string> order;
  const int pass = RenderPasses::Add(kRenderUi, [&](const ViewSize& view) {
    order.push_back("ui");
    EXPECT_EQ(view.width, kWidth);
    EXPECT_EQ(view.height, kHeight);
  });
  GameObject& fader = scene().CreateObject("Fade");
  struct Fade : Behaviour<Fade> {
    void OnOverlay() override { Overlay::FillRect({0, 0}, {10, 20}, {0, 0, 0, 0.5f}); }
  };
  fader.AddComponent<Fade>();
  Frame();
  RenderPasses::Remove(pass);
  EXPECT_EQ(order.size(), 1u);
  const glm::vec4 shaded = At(5, 10), open = At(15, 10);
  EXPECT_NEAR(shaded.b, open.b * 0.5f, 0.03f);
  EXPECT_NEAR(At(5, 25).b, open.b, 0.03f);  // below the rectangle: untouched
}

TEST(ScreenshotRun, WritesAPngOfTheLastFrame) {
  if (!OffscreenTarget::IsAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  Engine engine;
  engine.scenes().Register("Shot", [](Scene& scene) { scene.CreateObject("Camera").AddComponent<Camera>(); });
  engine.scenes().Load("Shot");
  engine.scenes().ApplyPendingLoad();
  const auto path = std::filesystem::temp_directory_path() / "thrustercup_render_test.png";
  std::filesystem::remove(path);
  ASSERT_EQ(RenderFramesToPng(engine, 3, path.string(), 64, 48), 0);
  EXPECT_EQ(engine.time().frameCount, 3);
  std::ifstream file(path, std::ios::binary);
  char header[24] = {};
  file.read(header, sizeof header);
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  // Width and height are big-endian at bytes 16 and 20 of the IHDR chunk.
  EXPECT_EQ(uint8_t(header[19]), 64);
  EXPECT_EQ(uint8_t(header[23]), 48);
  file.close();
  std::filesystem::remove(path);
  EXPECT_EQ(RenderFramesToPng(engine, 1, "/nonexistent-dir/x.png", 8, 8), 1);
}

}  // namespace
}  // namespace engine::testing
