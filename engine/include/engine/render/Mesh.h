// Triangle meshes for the forward renderer, and the procedural primitives the game builds with.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

enum class PrimitiveType { Box, Cylinder, Cone, Sphere, Capsule, Wedge };

/// An axis-aligned box, in whatever space its owner says.
struct Bounds {
  glm::vec3 min{0};
  glm::vec3 max{0};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  void Encapsulate(const Bounds& other);
};

/// Immutable once made: vertex positions and normals (object space, world units) and a triangle list.
/// Shared between renderers through std::shared_ptr<const Mesh>; the GPU copy is made on first draw.
class Mesh {
 public:
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
  };

  Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

  /// The cached primitive of that type. Every primitive fits the unit cube centred on the origin:
  /// box 1×1×1; cylinder and cone radius 0.5 along y (cone apex at +0.5); sphere radius 0.5;
  /// capsule radius 0.25 and height 1 along y (so it is thinner than the cube); wedge a ramp rising along +z
  /// from the bottom face (y = -0.5 at z = -0.5) to the top edge (y = +0.5 at z = +0.5).
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

  /// Builders for other tessellations. `segments` is the number of sides around the y axis (≥ 3).
  static std::shared_ptr<const Mesh> MakeBox();
  static std::shared_ptr<const Mesh> MakeCylinder(int segments = 24);
  static std::shared_ptr<const Mesh> MakeCone(int segments = 24);
  static std::shared_ptr<const Mesh> MakeSphere(int segments = 24, int rings = 12);
  static std::shared_ptr<const Mesh> MakeCapsule(int segments = 24, int rings = 12);
  static std::shared_ptr<const Mesh> MakeWedge();

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  /// Object-space box around every vertex.
  const Bounds& bounds() const { return bounds_; }
  /// Unique for the life of the process; the renderer keys its GPU buffers by it.
  uint64_t id() const { return id_; }

  /// Object-space planes (xyz normal pointing out, w offset: dot(n, p) <= w inside) that, with the
  /// bounds, describe the convex solid for ground probes (blob shadows). Empty for a box.
  const std::vector<glm::vec4>& clipPlanes() const { return clipPlanes_; }
  void SetClipPlanes(std::vector<glm::vec4> planes) { clipPlanes_ = std::move(planes); }

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<glm::vec4> clipPlanes_;
  Bounds bounds_;
  uint64_t id_;
};

template <>
struct AssetTraits<Mesh> {
  static constexpr const char* kKind = "mesh";
};

}  // namespace engine
