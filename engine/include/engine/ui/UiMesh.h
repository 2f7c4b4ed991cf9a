// Triangles of the interface in window pixels, built on the CPU without any GL, then drawn in one
// batch per canvas.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct UiVertex {
  glm::vec2 position;  ///< window pixels, y down
  glm::vec2 uv;        ///< atlas texture coordinates
  glm::vec4 color;     ///< straight RGBA
};

class UiMesh {
 public:
  std::vector<UiVertex> vertices;  ///< three per triangle

  /// An axis-aligned quad; `min` is the top-left corner, uvMin its texture coordinate.
  void AddQuad(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax,
               const glm::vec4& color);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
  /// Covered area in square pixels (sum of the triangles' areas).
  float Area() const;
  void Clear() { vertices.clear(); }
};

}  // namespace engine
