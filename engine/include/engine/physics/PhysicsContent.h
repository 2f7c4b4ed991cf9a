// The physics module's part of the content format.
#pragma once

namespace engine {

/// Registers Rigidbody, BoxCollider and CharacterJoint.
void RegisterPhysicsContent();

}  // namespace engine
