/*
 * Collects UI triangles as a flat vertex list, three vertices each, with a side list of runs
 * saying from which vertex on a texture applies. SetTexture must come before the triangles it is
 * meant for.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace engine {

void UiMesh::AddQuad(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
                     const glm::vec2& uvMax, const glm::vec4& color) {
  const UiVertex tl{min, uvMin, color};
  const UiVertex tr{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  const UiVertex bl{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  const UiVertex br{max, uvMax, color};
  AddTriangle(tl, tr, br);
  AddTriangle(tl, br, bl);
}

void UiMesh::SetTexture(const UiTexture* texture) {
  // Vertices ahead of the first run count as having no texture, so null there starts no run.
  const UiTexture* current = textureRuns.empty() ? nullptr : textureRuns.back().texture;
  if (texture == current) return;
  // A run that got no triangles is replaced rather than left empty.
  if (!textureRuns.empty() && textureRuns.back().firstVertex == vertices.size()) {
    textureRuns.pop_back();
    // Dropping the empty run can bring back the wanted texture: A, then B without triangles, then
    // A again leaves the single run of A.
    if ((textureRuns.empty() ? nullptr : textureRuns.back().texture) == texture) return;
  }
  textureRuns.push_back({vertices.size(), texture});
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
}

float UiMesh::Area() const {
  float area = 0;
  // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty mesh from
  // wrapping round. Overlapping triangles count once each, and abs makes winding irrelevant.
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    const glm::vec2 ab = vertices[i + 1].position - vertices[i].position;
    const glm::vec2 ac = vertices[i + 2].position - vertices[i].position;
    area += 0.5f * std::abs(ab.x * ac.y - ab.y * ac.x);
  }
  return area;
}

}  // namespace engine
