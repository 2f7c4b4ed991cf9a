// The engine fixture drawing into a small offscreen target, for pixel tests.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Offscreen.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace engine::testing {

// Tests build a scene with AddCamera and AddBox, call Frame, then sample the result with At. The
// pixels are a copy from the last Frame, so changes to the scene show up only after another one.
class RenderFixture : public EngineFixture {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 160;

  void SetUp() override {
    // The skip returns from here with `target` still null and the test body does not run. TearDown
    // runs all the same, where resetting a null pointer does nothing.
    if (!OffscreenTarget::IsAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    std::string error;
    target = OffscreenTarget::Create(kWidth, kHeight, &error);
    ASSERT_TRUE(target) << error;
    engine.Service<RenderSystem>();
  }
  void TearDown() override { target.reset(); }

  /// A camera at `position` looking along +z.
  Camera& AddCamera(const glm::vec3& position, float fieldOfView = 60.0f) {
    GameObject& object = MakeObject("Camera");
    object.tag = "MainCamera";
    object.transform().SetPosition(position);
    return object.AddComponent<Camera>([&](Camera& c) { c.fieldOfView = fieldOfView; });
  }
  MeshRenderer& AddBox(const glm::vec3& position, const glm::vec4& color,
                       const glm::vec3& scale = glm::vec3(1)) {
    GameObject& object = MakeObject("Box");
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
    // Rows are stored top first with four bytes per pixel: At(48, 80) starts at byte (80 * 96 +
    // 48) * 4 = 30912. Nothing checks the range, so Frame must have run and x and y must lie
    // inside the target.
    const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
    return glm::vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
  }

  std::unique_ptr<OffscreenTarget> target;
  std::vector<uint8_t> pixels;
};

}  // namespace engine::testing
