// Triangles of the interface in window pixels, built on the CPU without any GL, then drawn in one
// batch per canvas (split only where a widget samples a texture of its own).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/QuadBatch.h"

namespace engine {

class UiTexture;

/// A corner in window pixels (y down), atlas texture coordinates and a straight RGBA colour: the
/// screen-quad pipeline's vertex, so the mesh goes to it as built.
using UiVertex = QuadVertex;

/// From `firstVertex` on (until the next run) the triangles sample `texture`'s RGBA pixels, or the
/// atlas when it is nullptr.
struct UiTextureRun {
  size_t firstVertex = 0;
  const UiTexture* texture = nullptr;
};

class UiMesh {
 public:
  std::vector<UiVertex> vertices;  ///< three per triangle
  /// Where the sampled texture changes; vertices before the first run sample the atlas.
  std::vector<UiTextureRun> textureRuns;

  /// Triangles added from now on sample `texture` (nullptr: the atlas again). The texture must
  /// outlive the draw of this mesh.
  void SetTexture(const UiTexture* texture);

  /// An axis-aligned quad; `min` is the top-left corner, uvMin its texture coordinate.
  void AddQuad(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax,
               const glm::vec4& color);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
  /// Covered area in square pixels (sum of the triangles' areas).
  float Area() const;
  void Clear() {
    vertices.clear();
    textureRuns.clear();
  }
};

}  // namespace engine
