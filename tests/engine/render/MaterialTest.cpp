// A renderer's own material is a copy; a shared material changes every renderer that holds it.
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

class MaterialTest : public EngineFixture {
 protected:
  // Calling this twice with one pointer gives two renderers that hold the same material.
  MeshRenderer& Make(const std::shared_ptr<Material>& material) {
    auto& renderer = scene().CreateObject("Part").AddComponent<MeshRenderer>();
    renderer.SetMesh(PrimitiveType::Box);
    renderer.SetSharedMaterial(material);
    return renderer;
  }
};

TEST_F(MaterialTest, ReadingMaterialGivesTheRendererItsOwnCopy) {
  auto shared = Material::Create({0, 0, 1, 1});
  MeshRenderer& a = Make(shared);
  MeshRenderer& b = Make(shared);
  // This read is what makes the copy. From here on a draws with its own material, while b and the
  // local pointer stay on the original.
  Material& own = a.material();
  EXPECT_EQ(own.GetColor("_Color"), glm::vec4(0, 0, 1, 1));
  own.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(a.drawColor(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(shared->color(), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(b.drawColor(), glm::vec4(0, 0, 1, 1));
  // The copy is made once: later reads return the same material.
  EXPECT_EQ(&a.material(), &own);
  // After the copy, sharedMaterial() also returns the renderer's own material and no longer the
  // one it was given.
  EXPECT_EQ(a.sharedMaterial().get(), &own);
  EXPECT_TRUE(a.hasOwnMaterial());
  EXPECT_FALSE(b.hasOwnMaterial());
}

TEST_F(MaterialTest, SharedMaterialChangesReachEveryHolderButNotOwnCopies) {
  auto shared = Material::Create({1, 1, 1, 1});
  MeshRenderer& a = Make(shared);
  MeshRenderer& b = Make(shared);
  // Called only for its side effect: b takes its copy while the colour is still white, so the
  // green set next reaches a but not b.
  b.material();
  shared->SetColor({0, 1, 0, 1});
  EXPECT_EQ(a.drawColor(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(b.drawColor(), glm::vec4(1, 1, 1, 1));
  // Assigning a shared material again drops the own copy.
  b.SetSharedMaterial(shared);
  EXPECT_FALSE(b.hasOwnMaterial());
  EXPECT_EQ(b.drawColor(), glm::vec4(0, 1, 0, 1));
}

TEST_F(MaterialTest, InstantiatedRendererCopiesOnItsOwnFirstRead) {
  MeshRenderer& original = Make(Material::Create({1, 1, 0, 1}));
  // The original gets a material of its own before it is instantiated, so the test covers copying
  // a renderer that has already split off.
  original.material().SetColor({1, 0.5f, 0, 1});
  GameObject& copy = Instantiate(original.gameObject());
  auto* copied = copy.GetComponent<MeshRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->drawColor(), glm::vec4(1, 0.5f, 0, 1));
  // The new renderer looks the same but does not count as owning its material, so its first read
  // must make another copy. Otherwise the black set below would show on the original too.
  EXPECT_FALSE(copied->hasOwnMaterial());
  copied->material().SetColor({0, 0, 0, 1});
  EXPECT_EQ(original.drawColor(), glm::vec4(1, 0.5f, 0, 1));
  EXPECT_EQ(copied->mesh(), original.mesh());
}

TEST_F(MaterialTest, RendererWithoutMaterialReadsWhite) {
  auto& renderer = scene().CreateObject("Bare").AddComponent<MeshRenderer>();
  EXPECT_EQ(renderer.drawColor(), glm::vec4(1));
  // Even with no material assigned, material() has to return one that can be changed and that the
  // renderer then draws with.
  renderer.material().SetColor({0.2f, 0.2f, 0.2f, 1});
  EXPECT_EQ(renderer.drawColor(), glm::vec4(0.2f, 0.2f, 0.2f, 1));
}

TEST(Material, NamedProperties) {
  Material material;
  EXPECT_TRUE(material.HasProperty("_Color"));
  EXPECT_EQ(material.GetColor(Material::kColor), glm::vec4(1));
  EXPECT_FALSE(material.HasProperty("_EmissionColor"));
  // Reading a property that was never set gives all zeros, unlike _Color, which starts as white.
  EXPECT_EQ(material.GetColor("_EmissionColor"), glm::vec4(0));
  material.SetColor("_EmissionColor", {1, 0, 0, 1});
  material.SetColor("_EmissionColor", {0, 1, 0, 1});
  EXPECT_EQ(material.GetColor("_EmissionColor"), glm::vec4(0, 1, 0, 1));
  // The name _Color and color() reach the same value, alpha included.
  material.SetColor("_Color", {0, 0, 1, 0.5f});
  EXPECT_EQ(material.color(), glm::vec4(0, 0, 1, 0.5f));
}

}  // namespace
}  // namespace engine::testing
