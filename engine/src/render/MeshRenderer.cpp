/*
 * Keeps one list of the enabled mesh renderers, computes their world boxes, and passes mesh and
 * material through a field visitor that may change them. OnEnable appends a renderer, and both
 * OnDisable and the destructor take it out, so the list keeps no pointer to a destroyed one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Assets.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Order does not matter for drawing (batches are by mesh), so removal swaps in the last entry.
std::vector<MeshRenderer*>& List() {
  static std::vector<MeshRenderer*> list;
  return list;
}

// Counts up from 1, so a renderer built at a freed address can be told from the one that stood
// there before.
uint64_t NextSerial() {
  static uint64_t next = 1;
  return next++;
}

}  // namespace

MeshRenderer::MeshRenderer() : serial_(NextSerial()) {}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Renderer(other), mesh_(other.mesh_), serial_(NextSerial()) {}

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
  // Must come after the swap: when this renderer is itself the last entry, the write to
  // last->listIndex_ lands on this field.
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
  // Half extents (1, 2, 3) turned 90 degrees about y come out as (3, 2, 1).
  const glm::vec3 extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
  return {centre - extent, centre + extent};
}

void MeshRenderer::Describe(Fields& f) {
  f("mesh", mesh_);
  // A material of the palette by name, or a colour of this renderer's own.
  const std::shared_ptr<Material>& current = sharedMaterial();
  std::shared_ptr<Material> palette =
      current && !Assets::NameOf<Material>(current.get()).empty() ? current : nullptr;
  glm::vec4 color = current && !palette ? current->color() : glm::vec4(1);
  const std::shared_ptr<Material> paletteBefore = palette;
  const glm::vec4 colorBefore = color;
  f("material", palette);
  f("color", color);
  // If the visitor changed neither value, the renderer keeps the material it has, and no new one
  // is made.
  if (palette == paletteBefore && color == colorBefore) return;
  if (palette && color == glm::vec4(1)) {
    SetSharedMaterial(palette);
    return;
  }
  auto own = palette ? std::make_shared<Material>(*palette) : Material::Create();
  own->name.clear();
  own->SetColor(color);
  SetSharedMaterial(std::move(own));
}

}  // namespace engine
