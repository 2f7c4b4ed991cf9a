// Bullet-side state of the physics components, shared by the module's sources.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"

namespace engine {

class Collider;
class Rigidbody;
struct BodyBinding;

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

/// The user pointer of every Bullet object we make: who it belongs to. Raw pointers are safe here:
/// the Bullet object leaves the world before either of them goes.
struct ObjectTag {
  Rigidbody* body = nullptr;         // the attached body, nullptr for a static collider
  Collider* collider = nullptr;      // nullptr on a body's own object (its shape has many colliders)
  BodyBinding* bodyState = nullptr;  // the attached body's state
  uint32_t layerBit = LayerBit(0);   // the layer of the collider or of the body's shape
  uint32_t mask = kAllLayers;        // the layers it meets
  bool trigger = false;
};

/// Each side's mask holds the other's layer.
inline bool LayersMeet(const ObjectTag& a, const ObjectTag& b) {
  return (a.mask & b.layerBit) != 0 && (b.mask & a.layerBit) != 0;
}

/// Colliders and bodies number themselves as they are made (copies included): contacts, the
/// solver's order and the state hash follow it, so they never depend on which object slots a
/// process happened to free before.
inline uint64_t NextCreationSerial() {
  static uint64_t next = 0;
  return ++next;
}

inline const ObjectTag* TagOf(const btCollisionObject* object) {
  return static_cast<const ObjectTag*>(object->getUserPointer());
}

/// Tells whether the game moved a transform, or one of its parents, since the physics world last
/// read or wrote it.
struct PoseWatch {
  uint64_t version = UINT64_MAX;

  bool Changed(const Transform& t) const { return t.worldVersion() != version; }
  void Record(const Transform& t) { version = t.worldVersion(); }
};

struct ColliderBinding {
  ObjectTag tag;
  bool member = false;  // part of its body's shape rather than an object of its own
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> object;
  glm::vec3 scale{1};
  PoseWatch watch;
};

struct BodyBinding {
  ObjectTag tag;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btBoxShape>> parts;  // children of a compound shape
  std::vector<ObjectId> members;                   // collider of each part, by part index
  btVector3 velocityBeforeStep{0, 0, 0};
  PoseWatch watch;
  bool movedByCode = false;  // a kinematic body moved this step; its object follows
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  glm::vec3 movePosition{0};
  glm::quat moveRotation{1, 0, 0, 0};
};

}  // namespace engine
