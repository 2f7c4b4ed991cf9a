#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Order does not matter for drawing (batches are by mesh), so removal swaps in the last entry.
std::vector<MeshRenderer*>& List() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

MeshRenderer::MeshRenderer(const MeshRenderer& other) : Renderer(other), mesh_(other.mesh_) {}

MeshRenderer::~MeshRenderer() { Unlist(); }

void MeshRenderer::OnEnable() {
  if (listIndex_ != SIZE_MAX) return;
  listIndex_ = List().size();
  List().push_back(this);
}

void MeshRenderer::OnDisable() { Unlist(); }

void MeshRenderer::Unlist() {
  if (listIndex_ == SIZE_MAX) return;
  auto& list = List();
  MeshRenderer* last = list.back();
  list[listIndex_] = last;
  last->listIndex_ = listIndex_;
  list.pop_back();
  listIndex_ = SIZE_MAX;
}

const std::vector<MeshRenderer*>& MeshRenderer::Active() { return List(); }

Bounds MeshRenderer::worldBounds() const {
  const glm::vec3 position = transform().position();
  if (!mesh_) return {position, position};
  const glm::mat4 model = transform().localToWorldMatrix();
  const Bounds& local = mesh_->bounds();
  // The box of the transformed box: centre moved, extents through the absolute matrix.
  const glm::vec3 centre = glm::vec3(model * glm::vec4(local.center(), 1.0f));
  const glm::vec3 half = local.size() * 0.5f;
  const glm::mat3 m(model);
  const glm::vec3 extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
  return {centre - extent, centre + extent};
}

}  // namespace engine
