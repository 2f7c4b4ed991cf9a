// Camera-facing soft discs in world space (particles, sparks, smoke), drawn from inside a pass.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

/// One camera-facing quad: a round spot that fades out towards its edge.
struct Billboard {
  glm::vec3 position{0};  ///< centre, world units
  float size = 1.0f;      ///< width and height, world units
  glm::vec4 color{1.0f};  ///< straight RGBA; alpha scales the whole spot
};

enum class BillboardBlend {
  Alpha,     ///< smoke, dust: covers what is behind
  Additive,  ///< flames, sparks: brightens what is behind
};

/// Draws `billboards` with the camera of the frame being drawn (RenderSystem::CurrentView()),
/// depth-tested against the 3D view but not writing depth. Call only from a RenderPasses pass;
/// outside one (or without a GL context) it does nothing. Leaves the pass state as it found it.
void DrawBillboards(const std::vector<Billboard>& billboards, BillboardBlend blend = BillboardBlend::Alpha);

}  // namespace engine
