// Shapes that collide or detect overlaps, and the contact report handed to the physics callbacks.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderBinding;

/// Base of every collider. Without a Rigidbody on its object or an ancestor it is static: it stays
/// where its transform puts it, and moving the transform (a tween, a script) moves it. With one it
/// is part of that body. A trigger detects overlaps without pushing anything back.
///
/// Disabling or destroying a collider takes it out of the world at once; pairs it was in end
/// silently (no exit callback) and it raises no further callbacks.
class Collider : public Component {
 public:
  /// Lists the settings every collider shares; subclasses call it first.
  void Describe(Fields& f) override;
  void OnValidate() override;
  Collider();
  Collider(const Collider& other);  // settings only; the copy joins the world on its own OnEnable
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  /// The body this collider moves with, or nullptr for a static collider. Valid until the body is
  /// disabled or destroyed.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Size or centre changed: the world rebuilds the shape before its next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  /// Half extents in metres (already scaled) and the centre in the object's local frame (unscaled).
  virtual glm::vec3 HalfExtents(const glm::vec3& scale) const = 0;
  virtual glm::vec3 LocalCenter() const = 0;

  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  Ref<Rigidbody> attached_;
  std::unique_ptr<ColliderBinding> binding_;
};

/// What OnCollisionEnter receives: the other side of the contact. Pointers are valid only during
/// the call.
struct Collision {
  Collider* collider = nullptr;    ///< the other collider
  GameObject* gameObject = nullptr;  ///< the other collider's object
  Rigidbody* rigidbody = nullptr;  ///< the other collider's body, nullptr when it is static
  /// This side's velocity minus the other's, in m/s, as they were before the step that made the
  /// contact (a dynamic body has already bounced by the time the callback runs).
  glm::vec3 relativeVelocity{0};
  glm::vec3 point{0};   ///< a contact point in world space
  glm::vec3 normal{0};  ///< from the other collider towards this one
};

}  // namespace engine
