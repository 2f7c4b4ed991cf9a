#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Atomic, so meshes constructed on different threads still get distinct ids.
std::atomic<uint64_t> nextMeshId{1};

// Builds triangle lists; faces get their own vertices so flat faces stay flat.
struct MeshBuilder {
  std::vector<Mesh::Vertex> vertices;
  std::vector<uint32_t> indices;

  uint32_t Add(const glm::vec3& p, const glm::vec3& n) {
    vertices.push_back({p, n});
    return uint32_t(vertices.size() - 1);
  }
  // Counter-clockwise seen from outside (the side the normal points to).
  void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  void FlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    Triangle(Add(a, n), Add(b, n), Add(c, n));
  }
  void FlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const uint32_t ia = Add(a, n), ib = Add(b, n), ic = Add(c, n), id = Add(d, n);
    Triangle(ia, ib, ic);
    Triangle(ia, ic, id);
  }
  // A flat disc facing `up` (+1: +y, -1: -y) at height y.
  void Disc(int segments, float y, float radius, float up) {
    const glm::vec3 n(0, up, 0);
    const uint32_t centre = Add({0, y, 0}, n);
    const uint32_t first = uint32_t(vertices.size());
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * kPi * float(i) / float(segments);
      Add({radius * std::sin(a), y, radius * std::cos(a)}, n);
    }
    for (int i = 0; i < segments; ++i) {
      if (up > 0)
        Triangle(centre, first + i, first + i + 1);
      else
        Triangle(centre, first + i + 1, first + i);
    }
  }
  std::shared_ptr<const Mesh> Build() {
    return std::make_shared<const Mesh>(std::move(vertices), std::move(indices));
  }
};

// Rings of a surface of revolution around y: profile points (radius, y) from top to bottom with
// their 2D normals; smooth around the axis.
// sin(pi) is not quite 0 in floats.
bool AtPole(const glm::vec2& profilePoint) { return std::abs(profilePoint.x) < 1e-6f; }

void Revolve(MeshBuilder& b, int segments, const std::vector<glm::vec2>& profile,
             const std::vector<glm::vec2>& normals) {
  const uint32_t first = uint32_t(b.vertices.size());
  const int columns = segments + 1;
  for (size_t r = 0; r < profile.size(); ++r)
    for (int i = 0; i < columns; ++i) {
      const float a = 2 * kPi * float(i) / float(segments);
      const float s = std::sin(a), c = std::cos(a);
      b.Add({profile[r].x * s, profile[r].y, profile[r].x * c},
            glm::normalize(glm::vec3(normals[r].x * s, normals[r].y, normals[r].x * c)));
    }
  for (size_t r = 0; r + 1 < profile.size(); ++r)
    for (int i = 0; i < segments; ++i) {
      const uint32_t top = first + uint32_t(r * columns + i);
      const uint32_t bottom = top + columns;
      // A ring of radius 0 is a pole: the triangle with two corners on it would be a sliver that
      // the rasteriser still sets up and then draws nothing of.
      if (!AtPole(profile[r + 1])) b.Triangle(top, bottom, bottom + 1);
      if (!AtPole(profile[r])) b.Triangle(top, bottom + 1, top + 1);
    }
}

}  // namespace

void Bounds::Encapsulate(const Bounds& other) {
  min = glm::min(min, other.min);
  max = glm::max(max, other.max);
}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), id_(nextMeshId++) {
  // Starting from a real vertex keeps the origin out of the box unless the mesh reaches it.
  // Without vertices the bounds keep their initial value.
  if (!vertices_.empty()) {
    bounds_.min = bounds_.max = vertices_.front().position;
    for (const Vertex& v : vertices_) {
      bounds_.min = glm::min(bounds_.min, v.position);
      bounds_.max = glm::max(bounds_.max, v.position);
    }
  }
}

// Eight rings over the half turn of a profile step as far as sixteen sides around the full turn,
// so facets are as coarse one way as the other.
constexpr int kRoundSides = 16, kRoundRings = 8;

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  static std::once_flag once;
  static std::array<std::shared_ptr<const Mesh>, 6> cache;
  std::call_once(once, [] {
    cache[int(PrimitiveType::Box)] = MakeBox();
    // Sixteen sides: round enough at a racer's scale, and a busy track holds hundreds of them,
    // which the software rasteriser pays for per vertex.
    cache[int(PrimitiveType::Cylinder)] = MakeCylinder(kRoundSides);
    cache[int(PrimitiveType::Cone)] = MakeCone(kRoundSides);
    cache[int(PrimitiveType::Sphere)] = MakeSphere(kRoundSides, kRoundRings);
    cache[int(PrimitiveType::Capsule)] = MakeCapsule(kRoundSides, kRoundRings);
    cache[int(PrimitiveType::Wedge)] = MakeWedge();
  });
  return cache[int(type)];
}

std::shared_ptr<const Mesh> Mesh::MakeBox() {
  MeshBuilder b;
  const float h = 0.5f;
  b.FlatQuad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +x
  b.FlatQuad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -x
  b.FlatQuad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +y
  b.FlatQuad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -y
  b.FlatQuad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +z
  b.FlatQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -z
  return b.Build();
}

std::shared_ptr<const Mesh> Mesh::MakeCylinder(int segments) {
  // Two segments would enclose no volume, and zero would divide by zero in the angle step.
  segments = std::max(segments, 3);
  MeshBuilder b;
  Revolve(b, segments, {{0.5f, 0.5f}, {0.5f, -0.5f}}, {{1, 0}, {1, 0}});
  b.Disc(segments, 0.5f, 0.5f, 1);
  b.Disc(segments, -0.5f, 0.5f, -1);
  return b.Build();
}

std::shared_ptr<const Mesh> Mesh::MakeCone(int segments) {
  segments = std::max(segments, 3);
  MeshBuilder b;
  // Slant normal of a cone of radius 0.5 and height 1: (1, 0.5) normalised.
  const glm::vec2 slant = glm::normalize(glm::vec2(1.0f, 0.5f));
  Revolve(b, segments, {{0.0f, 0.5f}, {0.5f, -0.5f}}, {slant, slant});
  b.Disc(segments, -0.5f, 0.5f, -1);
  return b.Build();
}

std::shared_ptr<const Mesh> Mesh::MakeSphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshBuilder b;
  std::vector<glm::vec2> profile, normals;
  for (int r = 0; r <= rings; ++r) {
    // Half a circle from the top pole to the bottom one; the unit vector serves as the normal and,
    // halved, as the position.
    const float a = kPi * float(r) / float(rings);
    const glm::vec2 n(std::sin(a), std::cos(a));
    profile.push_back(n * 0.5f);
    normals.push_back(n);
  }
  Revolve(b, segments, profile, normals);
  return b.Build();
}

std::shared_ptr<const Mesh> Mesh::MakeCapsule(int segments, int rings) {
  segments = std::max(segments, 3);
  // Rounds down to an even count so that one ring falls exactly on the equator: 5 becomes 4, and r
  // == 2 is then at 90 degrees.
  rings = std::max(rings / 2, 1) * 2;
  MeshBuilder b;
  const float radius = 0.25f, half = 0.5f - radius;
  std::vector<glm::vec2> profile, normals;
  for (int r = 0; r <= rings; ++r) {
    // The top hemisphere, then the bottom one; the straight side joins the two equator rings.
    const float a = kPi * float(r) / float(rings);
    const glm::vec2 n(std::sin(a), std::cos(a));
    const float centre = r <= rings / 2 ? half : -half;
    profile.push_back({n.x * radius, centre + n.y * radius});
    normals.push_back(n);
    // The equator ring is repeated at the lower centre, giving rings + 2 profile points. Both
    // copies have a horizontal normal, so the straight side shades as a cylinder.
    if (r == rings / 2) {
      profile.push_back({radius, -half});
      normals.push_back({1, 0});
    }
  }
  Revolve(b, segments, profile, normals);
  return b.Build();
}

std::shared_ptr<const Mesh> Mesh::MakeWedge() {
  MeshBuilder b;
  const float h = 0.5f;
  b.FlatQuad({-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});    // slope, facing up and back
  b.FlatQuad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // back wall at +z
  b.FlatQuad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom
  b.FlatTriangle({h, -h, -h}, {h, h, h}, {h, -h, h});              // +x side
  b.FlatTriangle({-h, -h, h}, {-h, h, h}, {-h, -h, -h});           // -x side
  // Made non-const, unlike in Build, because the clip plane is set after construction. The plane
  // shares its normal with the slope quad.
  auto mesh = std::make_shared<Mesh>(std::move(b.vertices), std::move(b.indices));
  // Inside the ramp: y <= z, i.e. dot((0, 1, -1)/√2, p) <= 0.
  mesh->SetClipPlanes({glm::vec4(glm::normalize(glm::vec3(0, 1, -1)), 0.0f)});
  return mesh;
}

}  // namespace engine
