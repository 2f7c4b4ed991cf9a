/*
 * Ties three physics component types to the names the component registry knows them by; the base
 * class Collider is not among them.
 */
#include "engine/physics/PhysicsContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsContent() {
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<CharacterJoint>("CharacterJoint");
}

}  // namespace engine
