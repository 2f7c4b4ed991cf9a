// Shapes that collide or detect overlaps, and the contact report handed to the physics callbacks.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Layers.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderBinding;

/// Base of every collider. Without a Rigidbody on its object or an ancestor it is static: it stays
/// where its transform puts it, and moving the transform (a tween, a script) moves it. With one it
/// is part of that body. A trigger detects overlaps without pushing anything back.
///
/// Disabling or destroying a collider takes it out of the world at once; pairs it was in end
/// silently (no exit callback) and it raises no further callbacks. From the moment Destroy is called
/// on it, its object or an ancestor, it raises no callbacks either, though it stays in the world
/// until the destroy takes effect at the end of the frame.
///
/// Layers: a collider is on one `layer` and meets the layers in its `collisionMask`. Two colliders
/// touch, push each other and report contacts only when each one's mask holds the other's layer.
/// Ray casts and overlap queries take a mask of the layers they see. The colliders of a rigid body
/// that sit on the body's own object should share a layer and mask: those that match the first of
/// them (in component order) form the body's shape; a differing one rides along with the body as a
/// collider of its own, the way a collider on a child object does.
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

  /// 0..31; 0 unless set. A number outside that range is refused with a log line. Takes effect at
  /// the next step: pairs that stop meeting end with OnTriggerExit like any pair that parts.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  /// The layers this collider meets (kAllLayers unless set). Takes effect at the next step.
  uint32_t collisionMask() const { return collisionMask_; }
  void SetCollisionMask(uint32_t mask);

  /// The body this collider moves with, or nullptr for a static collider. Valid until the body is
  /// disabled or destroyed.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Size or centre changed: the world rebuilds the shape before its next step.
  void ShapeChanged();
  /// Trigger flag, layer or mask changed: the world refilters this collider and its object's others.
  void FilterChanged();

 private:
  friend class PhysicsWorld;
  /// Half extents in metres (already scaled) and the centre in the object's local frame (unscaled).
  virtual glm::vec3 HalfExtents(const glm::vec3& scale) const = 0;
  virtual glm::vec3 LocalCenter() const = 0;

  bool isTrigger_ = false;
  int layer_ = 0;
  uint32_t collisionMask_ = kAllLayers;
  uint64_t serial_;  // creation order, for contact order (see PhysicsWorld)
  PhysicsWorld* world_ = nullptr;
  Ref<Rigidbody> attached_;
  std::unique_ptr<ColliderBinding> binding_;
};

/// What OnCollisionEnter receives: the other side of the contact. Pointers are valid only during
/// the call.
struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  GameObject* gameObject = nullptr;  ///< the other collider's object
  Rigidbody* rigidbody = nullptr;    ///< the other collider's body, nullptr when it is static
  /// This side's velocity minus the other's, in m/s, as they were before the step that made the
  /// contact (a dynamic body has already bounced by the time the callback runs).
  glm::vec3 relativeVelocity{0};
  glm::vec3 point{0};   ///< a contact point in world space
  glm::vec3 normal{0};  ///< from the other collider towards this one
};

}  // namespace engine
