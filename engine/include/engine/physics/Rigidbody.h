// A body the physics world moves: dynamic (forces, gravity, contacts) or kinematic (moved by code).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
struct BodyBinding;

/// Axes a body may not move or turn along, in world space. Combine with `|`.
enum class RigidbodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = 0b000111,
  FreezeRotation = 0b111000,
  FreezeAll = 0b111111,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(uint8_t(a) | uint8_t(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (uint8_t(set) & uint8_t(flag)) == uint8_t(flag);
}

enum class ForceMode {
  Force,           ///< newtons, applied over the next step
  Acceleration,    ///< m/s², over the next step, whatever the mass
  Impulse,         ///< N·s, at once
  VelocityChange,  ///< m/s, at once, whatever the mass
};

/// The colliders on the same object form its shape; colliders on child objects move with it.
/// The object follows the body after every step; moving the transform directly teleports the body
/// at the start of the next step (velocity kept). Settings may be changed at any time, also before
/// the component is enabled (e.g. inside AddComponent's init).
class Rigidbody final : public Behaviour<Rigidbody> {
 public:
  void Describe(Fields& f) override;
  void OnValidate() override;
  Rigidbody();
  Rigidbody(const Rigidbody& other);  // settings and velocity only
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kilograms);
  /// A kinematic body ignores forces and gravity, follows its transform and MovePosition, and
  /// pushes dynamic bodies out of its way.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  /// Linear and angular damping per second (0 = none).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  /// m/s in world space.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  /// rad/s in world space.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);

  /// The body's pose after the last step (or its transform's before the first).
  glm::vec3 position() const;
  glm::quat rotation() const;
  /// Moves the body to this pose at the start of the next step. A kinematic body sweeps there and
  /// pushes what is in the way; a dynamic one is placed there and keeps its velocity.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Refresh();  // pushes the settings to the live body

  float mass_ = 1;
  bool kinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  glm::vec3 velocity_{0};  // kept while not in a world
  glm::vec3 angularVelocity_{0};
  uint64_t serial_;  // creation order: the order bodies join the solver and are hashed in
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<BodyBinding> binding_;
};

}  // namespace engine
