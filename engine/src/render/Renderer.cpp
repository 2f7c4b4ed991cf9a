#include "engine/render/Renderer.h"

namespace engine {

// A copy shares what the source draws with, but not the right to change it in place.
Renderer::Renderer(const Renderer& other)
    : Component(other), material_(other.material_), ownsMaterial_(false) {}

Material& Renderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *material_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

}  // namespace engine
