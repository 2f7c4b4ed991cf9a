// An axis-aligned box in its object's frame: the only collider shape the game needs.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` metres (before the object's scale) centred on `center` in the object's frame.
class BoxCollider final : public Collider {
 public:
  void Describe(Fields& f) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

  glm::vec3 size() const { return size_; }
  glm::vec3 center() const { return center_; }
  void SetSize(const glm::vec3& size);
  void SetCenter(const glm::vec3& center);

 private:
  glm::vec3 HalfExtents(const glm::vec3& scale) const override;
  glm::vec3 LocalCenter() const override { return center_; }

  glm::vec3 size_{1};
  glm::vec3 center_{0};
};

}  // namespace engine
