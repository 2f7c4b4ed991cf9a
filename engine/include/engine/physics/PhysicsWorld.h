// One scene's physics world: bodies, colliders, joints, and the contact callbacks after each step.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;

class Collider;
class Rigidbody;
class CharacterJoint;

struct RaycastHit {
  Collider* collider = nullptr;  ///< valid until the next structural change of the world
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
};

/// `scene.Extension<PhysicsWorld>()`; components join it from their OnEnable. The engine steps
/// the active scene's world in FramePhase::PhysicsStep (see PhysicsSystem), once per fixed step.
///
/// A step: pending additions are bound; transforms the game moved since the last step teleport
/// their bodies and static colliders; MovePosition/MoveRotation are applied; the world advances;
/// dynamic bodies write their pose back to their objects; then the touching pairs are diffed against
/// the previous step's and OnTriggerExit, OnTriggerEnter and OnCollisionEnter are delivered to
/// every component of both objects (and of the attached bodies' objects). A pair fires only when at
/// least one side has a rigid body. Callbacks may destroy, disable, spawn and move anything.
class PhysicsWorld final : public SceneExtension {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// m/s², −9.81 along y unless set.
  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity);

  /// Advances by `seconds` and delivers the callbacks. Not to be called from a physics callback.
  void Step(float seconds);

  /// Closest non-trigger collider hit along the ray within `maxDistance` metres.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit);

  size_t bodyCount() const { return bodies_.size(); }
  size_t colliderCount() const { return colliders_.size(); }
  /// Pairs touching after the last step.
  size_t contactCount() const { return touching_.size(); }

  /// The world of the scene an object is in (made with the engine's physics stepping on first use),
  /// or nullptr for an object outside a running scene.
  static PhysicsWorld* Of(GameObject& object);

  // Component entry points (their OnEnable/OnDisable and setters).
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(CharacterJoint& joint);
  void Remove(CharacterJoint& joint);
  void MarkDirty(Collider& collider);
  void MarkShapeDirty(Rigidbody& body);
  /// A body's settings changed (kinematic, mass, gravity, constraints).
  void Refresh(Rigidbody& body);
  /// Adds the enabled physics components of `scene` that belong to no world (load survivors).
  static void AdoptSurvivors(Scene& scene);

  struct Impl;

 private:
  struct Pair {
    ObjectId a, b;  // colliders, a < b
    bool trigger;
    glm::vec3 point, normal;     // normal points from b towards a
    glm::vec3 relativeVelocity;  // a's minus b's
  };
  struct Event;

  void ApplyPendingChanges();
  void Bind(Collider& collider);
  void Unbind(Collider& collider);
  void RebuildShape(Rigidbody& body);
  void Bind(CharacterJoint& joint);
  void Unbind(CharacterJoint& joint);
  void SyncFromTransforms();
  void SyncToTransforms();
  void CollectContacts(std::vector<Event>& events);
  void Deliver(const std::vector<Event>& events);
  void DropPairsOf(ObjectId collider);

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
  glm::vec3 gravity_{0, -9.81f, 0};
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<CharacterJoint*> joints_;
  std::vector<ObjectId> dirtyColliders_;
  std::vector<ObjectId> dirtyShapes_;
  std::vector<ObjectId> unboundJoints_;
  std::vector<Pair> touching_;  // sorted by (a, b)
  std::vector<Pair> current_;   // scratch of CollectContacts
  bool stepping_ = false;
};

}  // namespace engine
