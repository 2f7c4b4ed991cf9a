// Base of the components that draw something: owns the material handle and its copy-on-read rule.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Reading `material()` gives this renderer a material of its own (a copy of the shared one, made
/// once), so tinting one racer leaves the others alone; `sharedMaterial()` is the one it was given.
/// Instantiate copies share the source's current material and make their own copy on first read.
/// Whether it draws follows `enabled` and its object's active state.
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);

  /// This renderer's own material, made from the shared one on the first call.
  Material& material();
  /// The material as assigned; changing it changes every renderer that shares it.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// True once `material()` made this renderer's own copy.
  bool hasOwnMaterial() const { return ownsMaterial_; }

  /// The colour the renderer draws with ("_Color" of its material, white without one).
  glm::vec4 drawColor() const { return material_ ? material_->color() : glm::vec4(1); }

  /// World-space box around what it draws.
  virtual Bounds worldBounds() const = 0;

 private:
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
