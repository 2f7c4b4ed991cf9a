#include "StaticScenery.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include "LitLayout.h"
#include "engine/core/Transform.h"
#include "engine/render/GraphicsTier.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

struct CellVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
};

// Cells by their grid square, small pieces apart from large ones: a tier's scenery distance
// drops cells of small pieces as it drops small meshes. Squares are centred on x = 0, where tracks
// run, so a road is not cut in two halves along its length.
uint64_t CellKey(const Bounds& bounds) {
  const glm::vec3 centre = bounds.center();
  const auto x = int32_t(std::floor(centre.x / StaticScenery::kCellSize + 0.5f));
  const auto z = int32_t(std::floor(centre.z / StaticScenery::kCellSize));
  const bool small = glm::length(bounds.size()) * 0.5f < kSceneryRadius;
  return (uint64_t(uint32_t(x)) << 32 | uint64_t(uint32_t(z))) * 2 + (small ? 1 : 0);
}

// The normal matrix the lit shader uses (cofactors of the model's 3x3 part, sign of its
// determinant), so merged faces are lit as they were on their own.
glm::mat3 NormalMatrix(const glm::mat4& model) {
  const glm::vec3 a(model[0]), b(model[1]), c(model[2]);
  const glm::mat3 cofactors(glm::cross(b, c), glm::cross(c, a), glm::cross(a, b));
  return glm::dot(a, glm::cross(b, c)) < 0 ? -cofactors : cofactors;
}

}  // namespace

StaticScenery::~StaticScenery() {
  for (auto& [key, cell] : cells_) DeleteCell(cell);
}

void StaticScenery::BeginFrame() { ++frame_; }

bool StaticScenery::Covers(const MeshRenderer& renderer, bool mergeable) {
  const uint64_t version = renderer.transform().worldVersion();
  const glm::vec4 color = renderer.drawColor();
  const Mesh* mesh = renderer.mesh().get();
  auto [at, added] = records_.try_emplace(&renderer);
  Record& record = at->second;
  if (!added && record.serial != renderer.serial()) {
    // Another renderer stood at this address and is gone.
    if (record.merged) Unmerge(record);
    added = true;
  }
  if (added) {
    record =
        Record{.serial = renderer.serial(), .version = version, .color = color, .mesh = mesh, .seen = frame_};
    return false;
  }
  record.seen = frame_;
  if (record.version != version || record.color != color || record.mesh != mesh) {
    if (record.merged) {
      Unmerge(record);
      record.moving = true;
    }
    record.version = version;
    record.color = color;
    record.mesh = mesh;
    record.still = 0;
    return false;
  }
  if (record.merged) return true;
  if (record.moving || !mergeable || ++record.still < kStillFrames) return false;
  // A piece larger than a cell (the ground under a whole track) would stretch its cell over
  // everything: it could never be culled, and drawn first it would hide nothing. It stays on its own.
  if (glm::length(renderer.worldBounds().size()) * 0.5f > kCellSize * 0.5f) {
    record.moving = true;
    return false;
  }
  joining_.emplace_back(&record, &renderer);
  return true;
}

void StaticScenery::EndFrame() {
  for (auto it = records_.begin(); it != records_.end();) {
    if (it->second.seen == frame_) {
      ++it;
      continue;
    }
    if (it->second.merged) dirty_.push_back(it->second.cellKey);
    it = records_.erase(it);
  }
  for (const auto& [record, renderer] : joining_) Merge(*record, *renderer);
  joining_.clear();
  if (dirty_.empty()) return;

  // Ordered maps keep the merge (and so the drawing) the same from run to run.
  std::map<uint64_t, std::vector<const Record*>> members;
  for (uint64_t key : dirty_) members[key];
  dirty_.clear();
  pieces_.clear();
  for (const auto& [renderer, record] : records_) {
    if (!record.merged) continue;
    pieces_.push_back(record.piece);
    auto found = members.find(record.cellKey);
    if (found != members.end()) found->second.push_back(&record);
  }
  std::sort(pieces_.begin(), pieces_.end(),
            [](const Piece& a, const Piece& b) { return a.renderer->serial() < b.renderer->serial(); });
  for (auto& [key, list] : members) RebuildCell(key, list);
}

void StaticScenery::Merge(Record& record, const MeshRenderer& renderer) {
  record.piece = {&renderer, renderer.mesh(), renderer.transform().localToWorldMatrix(),
                  renderer.worldBounds()};
  record.cellKey = CellKey(record.piece.bounds);
  record.merged = true;
  dirty_.push_back(record.cellKey);
}

void StaticScenery::Unmerge(Record& record) {
  record.merged = false;
  record.piece = {};
  dirty_.push_back(record.cellKey);
}

void StaticScenery::RebuildCell(uint64_t key, std::vector<const Record*>& members) {
  auto found = cells_.find(key);
  if (members.empty()) {
    if (found != cells_.end()) {
      DeleteCell(found->second);
      cells_.erase(found);
    }
    return;
  }
  // Nearest first for a camera looking down the track (+z), so the depth test spares the pixels
  // the near pieces hide.
  std::sort(members.begin(), members.end(), [](const Record* a, const Record* b) {
    const glm::vec3 ca = a->piece.bounds.center(), cb = b->piece.bounds.center();
    if (ca.z != cb.z) return ca.z < cb.z;
    if (ca.x != cb.x) return ca.x < cb.x;
    return a->serial < b->serial;
  });
  std::vector<CellVertex> vertices;
  std::vector<uint32_t> indices;
  Cell& cell = cells_[key];
  cell.bounds = members.front()->piece.bounds;
  for (const Record* member : members) {
    const Piece& piece = member->piece;
    const glm::mat3 normals = NormalMatrix(piece.model);
    const auto base = uint32_t(vertices.size());
    for (const Mesh::Vertex& v : piece.mesh->vertices())
      vertices.push_back({glm::vec3(piece.model * glm::vec4(v.position, 1.0f)),
                          glm::normalize(normals * v.normal), member->color});
    for (uint32_t index : piece.mesh->indices()) indices.push_back(base + index);
    cell.bounds.Encapsulate(piece.bounds);
  }
  cell.pieces = int(members.size());
  cell.small = (key & 1) != 0;
  cell.indexCount = GLsizei(indices.size());
  if (!cell.vao) {
    glGenVertexArrays(1, &cell.vao);
    glGenBuffers(1, &cell.vertices);
    glGenBuffers(1, &cell.indices);
  }
  glBindVertexArray(cell.vao);
  glBindBuffer(GL_ARRAY_BUFFER, cell.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(CellVertex)), vertices.data(),
               GL_STATIC_DRAW);
  const auto attribute = [](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(CellVertex),
                          reinterpret_cast<void*>(offset));
  };
  attribute(kPosition, 3, offsetof(CellVertex, position));
  attribute(kNormal, 3, offsetof(CellVertex, normal));
  attribute(kColor, 4, offsetof(CellVertex, color));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cell.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // The model matrix comes from the frame's instance buffer (one identity instance).
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kModel + i);
    glVertexAttribDivisor(kModel + i, 1);
  }
  glBindVertexArray(0);
}

void StaticScenery::DeleteCell(Cell& cell) {
  glDeleteVertexArrays(1, &cell.vao);
  glDeleteBuffers(1, &cell.vertices);
  glDeleteBuffers(1, &cell.indices);
  cell = {};
}

}  // namespace engine
