/*
 * Puts the joint into its scene's physics world when it is enabled and takes it out when it is
 * disabled or destroyed. The Bullet constraint is made and freed by that world, which this code
 * reaches through Add and Remove.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

CharacterJoint::CharacterJoint() = default;

// Copies the settings alone; the world and the constraint stay with the original, so a copy has to
// join a world itself.
CharacterJoint::CharacterJoint(const CharacterJoint& other)
    : Behaviour<CharacterJoint>(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      swingLimit1(other.swingLimit1),
      swingLimit2(other.swingLimit2),
      twistLimit(other.twistLimit) {}

CharacterJoint::~CharacterJoint() {
  if (world_) world_->Remove(*this);
}

void CharacterJoint::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(gameObject())) world->Add(*this);
}

void CharacterJoint::OnDisable() {
  if (world_) world_->Remove(*this);
}

void CharacterJoint::Describe(Fields& f) {
  f("connectedBody", connectedBody)("anchor", anchor)("axis", axis);
  f("swingLimit1", swingLimit1)("swingLimit2", swingLimit2)("twistLimit", twistLimit);
}

}  // namespace engine
