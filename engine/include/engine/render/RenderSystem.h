// The renderer's engine service: draws the 3D view, the passes and the overlay each frame while a
// window or an offscreen target provides a GL context; publishes the frame's camera matrices.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine {

/// The camera the last frame was drawn with (identity matrices before any frame or without a camera).
struct RenderView {
  glm::mat4 view{1.0f};        ///< world to view space (left-handed, z forward)
  glm::mat4 projection{1.0f};  ///< view to clip space
  glm::vec3 cameraPosition{0};
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels
};

/// Counts of the last frame, for benchmarks and tests.
struct RenderStats {
  int drawnRenderers = 0;
  int culledRenderers = 0;
  int mergedRenderers = 0;  ///< of the drawn ones, those drawn as part of the merged static scenery
  int drawCalls = 0;
  int blobShadows = 0;
  long long triangles = 0;  ///< of the meshes drawn, every instance counted
};

/// Made by the window or offscreen target with `engine.Service<RenderSystem>()`. At
/// FramePhase::Render it draws the sky, the meshes and blob shadows from Camera::main(), then runs
/// RenderPasses in order; at FramePhase::Present it draws Overlay::Rects() and shows or keeps the
/// frame. Without a GL context both hooks do nothing.
class RenderSystem final : public EngineService {
 public:
  explicit RenderSystem(Engine& engine);
  ~RenderSystem() override;

  /// The main camera's matrices as used for the frame being drawn (valid from the 3D view on, so
  /// passes such as particles can project with them).
  static const RenderView& CurrentView();
  static const RenderStats& LastStats();

 private:
  Engine& engine_;
  int renderHook_ = 0;
  int presentHook_ = 0;
};

}  // namespace engine
