// What the graphics tiers and the merged static scenery do to real pixels: merged pieces look and
// follow their renderers as before, and a lower tier still fills the frame with fewer shadows and
// fewer far-off props.
#include <cmath>

#include "RenderFixture.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/GraphicsTier.h"
#include "engine/render/RenderPasses.h"

namespace engine::testing {
namespace {

class TierRenderTest : public RenderFixture {
 protected:
  void TearDown() override {
    GraphicsTiers::Set(GraphicsTier::High);
    RenderFixture::TearDown();
  }
  // Meshes that stand still for half a second are merged; a second is safely past it.
  void Settle() { Frames(60); }
};

TEST_F(TierRenderTest, StillMeshesMergeAndLeaveTheirCellWhenTheyMoveChangeOrGo) {
  AddCamera({0, 0, -6});
  MeshRenderer& left = AddBox({-1, 0, 0}, {1, 0, 0, 1});
  MeshRenderer& right = AddBox({1, 0, 0}, {0, 0, 1, 1});
  Frame();
  const std::vector<uint8_t> instanced = pixels;
  EXPECT_EQ(RenderSystem::LastStats().mergedRenderers, 0);
  Settle();
  Frame();
  EXPECT_EQ(RenderSystem::LastStats().mergedRenderers, 2);
  size_t differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != instanced[i];
  EXPECT_LE(differing, 8u) << "merged, the boxes look as they did on their own";

  const int leftX = kWidth / 2 - 12, rightX = kWidth / 2 + 12, y = kHeight / 2;
  ASSERT_GT(At(leftX, y).r, 0.25f);
  left.transform().SetPosition({-1, 3, 0});
  Frame();
  EXPECT_GT(At(leftX, y).g, 0.5f) << "the moved box is not left behind in its cell";
  EXPECT_EQ(RenderSystem::LastStats().mergedRenderers, 1);
  right.material().SetColor(glm::vec4(0, 1, 0, 1));
  Frame();
  EXPECT_GT(At(rightX, y).g, 0.25f);
  EXPECT_LT(At(rightX, y).b, 0.05f);
  Settle();
  right.SetEnabled(false);
  Frame();
  EXPECT_GT(At(rightX, y).b, 0.5f) << "sky where the disabled box stood";
  EXPECT_EQ(RenderSystem::LastStats().mergedRenderers, 0);
}

TEST_F(TierRenderTest, LowTierDrawsTheViewSmallerUnderAFullSizeInterface) {
  AddCamera({0, 0, -4});
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  ViewSize world, interface;
  const int particles = RenderPasses::Add(kRenderParticles, [&](const ViewSize& view) { world = view; });
  const int ui = RenderPasses::Add(kRenderUi, [&](const ViewSize& view) { interface = view; });
  GraphicsTiers::Set(GraphicsTier::Low);
  Frame();
  RenderPasses::Remove(particles);
  RenderPasses::Remove(ui);
  const float scale = SettingsOf(GraphicsTier::Low).renderScale;
  EXPECT_EQ(world.width, int(std::lround(kWidth * scale)));
  EXPECT_EQ(world.height, int(std::lround(kHeight * scale)));
  EXPECT_EQ(interface.width, kWidth);
  EXPECT_EQ(interface.height, kHeight);
  // Scaled up over the whole frame: the box in the middle, the sky above it.
  EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 0.25f);
  EXPECT_LT(At(kWidth / 2, kHeight / 2).b, 0.05f);
  EXPECT_GT(At(kWidth / 2, 4).b, 0.5f);
}

TEST_F(TierRenderTest, LowerTiersDropFarPropsAndKeepTheNearestShadows) {
  Camera& camera = AddCamera({0, 6, -8});
  camera.transform().LookAt({0, 0, 10});
  AddBox({0, -0.5f, 40}, {1, 1, 1, 1}, {40, 1, 120});  // the ground: large, never dropped
  AddBox({0, 0.5f, 100}, {0, 1, 0, 1});                // a prop past the low tier's scenery distance
  for (float z : {2.0f, 20.0f}) {
    GameObject& caster = MakeObject("Caster");
    caster.transform().SetPosition({0, 1.5f, z});
    caster.AddComponent<BlobShadow>([](BlobShadow& b) { b.radius = 1.0f; });
  }
  Frame();
  EXPECT_EQ(RenderSystem::LastStats().drawnRenderers, 2);
  EXPECT_EQ(RenderSystem::LastStats().blobShadows, 2);
  const glm::vec4 nearShadow = At(kWidth / 2, kHeight - 30);
  GraphicsTiers::Set(GraphicsTier::Low);
  Frame();
  EXPECT_EQ(RenderSystem::LastStats().drawnRenderers, 1);
  EXPECT_EQ(RenderSystem::LastStats().blobShadows, 1);
  EXPECT_NEAR(At(kWidth / 2, kHeight - 30).r, nearShadow.r, 0.05f) << "the shadow kept is the nearest";
}

}  // namespace
}  // namespace engine::testing
