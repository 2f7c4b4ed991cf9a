// An engine with an empty running scene drawing into a small offscreen target, for pixel tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 160;

  void SetUp() override {
    engine.scenes().Register("Test", [](Scene&) {});
    engine.scenes().Load("Test");
    engine.scenes().ApplyPendingLoad();
    if (!OffscreenTarget::IsAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    std::string error;
    target = OffscreenTarget::Create(kWidth, kHeight, &error);
    ASSERT_TRUE(target) << error;
    engine.Service<RenderSystem>();
  }
  void TearDown() override { target.reset(); }

  Scene& scene() { return engine.scene(); }

  /// A camera at `position` looking along +z.
  Camera& AddCamera(const glm::vec3& position, float fieldOfView = 60.0f) {
    GameObject& object = scene().CreateObject("Camera");
    object.tag = "MainCamera";
    object.transform().SetPosition(position);
    return object.AddComponent<Camera>([&](Camera& c) { c.fieldOfView = fieldOfView; });
  }
  MeshRenderer& AddBox(const glm::vec3& position, const glm::vec4& color, const glm::vec3& scale = glm::vec3(1)) {
    GameObject& object = scene().CreateObject("Box");
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(PrimitiveType::Box);
    renderer.SetSharedMaterial(Material::Create(color));
    return renderer;
  }

  /// Draws one frame and reads it back.
  void Frame() {
    engine.RunFrames(1);
    pixels = target->ReadPixels();
  }
  /// Colour at (x, y) from the top-left, in [0, 1].
  glm::vec4 At(int x, int y) const {
    const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
    return glm::vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
  }

  Engine engine;
  std::unique_ptr<OffscreenTarget> target;
  std::vector<uint8_t> pixels;
};

}  // namespace engine::testing
