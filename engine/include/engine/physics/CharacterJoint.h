// A ball-and-socket joint with swing and twist limits, for ragdoll limbs.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// Joins the Rigidbody on this object to `connectedBody` (or to a fixed point in the world when
/// that is empty). The pivot is `anchor` in this object's frame; the twist axis is `axis`, also in
/// this object's frame. The joint binds once both bodies are in the world, fixing their relative
/// pose at that moment; bodies joined do not collide with each other. Set the fields before the
/// component is enabled; changes to an enabled joint take effect after disabling and enabling it.
class CharacterJoint final : public Behaviour<CharacterJoint> {
 public:
  void Describe(Fields& f) override;
  CharacterJoint();
  CharacterJoint(const CharacterJoint& other);
  ~CharacterJoint() override;

  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0};
  glm::vec3 axis{1, 0, 0};
  float swingLimit1 = 40;  ///< degrees, around the frame's second axis
  float swingLimit2 = 40;  ///< degrees, around the frame's third axis
  float twistLimit = 20;   ///< degrees, either way around `axis`

  bool IsBound() const { return constraint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btTypedConstraint> constraint_;
  Rigidbody* bodyA_ = nullptr;  // the two bodies the constraint holds; cleared with it
  Rigidbody* bodyB_ = nullptr;
};

}  // namespace engine
