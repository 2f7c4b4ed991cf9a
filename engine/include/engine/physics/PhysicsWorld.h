// One scene's physics world: bodies, colliders, joints, and the contact callbacks after each step.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Layers.h"

namespace engine {

class GameObject;

class Collider;
class Rigidbody;
class CharacterJoint;
struct ContactEvent;

struct RaycastHit {
  Collider* collider = nullptr;  ///< valid until the next structural change of the world
  glm::vec3 point{0};            ///< world space
  glm::vec3 normal{0};           ///< of the surface hit, world space, unit length
  float distance = 0;            ///< metres from the ray's origin
};

/// What StateHash reports.
struct PhysicsStateHash {
  uint64_t hash = 0;
  size_t bodies = 0;  ///< bodies hashed
};

/// `scene.Extension<PhysicsWorld>()`; components join it from their OnEnable. The engine steps
/// the active scene's world in FramePhase::PhysicsStep (see PhysicsSystem), once per fixed step.
///
/// A step: pending additions are bound; transforms the game moved since the last step teleport
/// their bodies and static colliders; MovePosition/MoveRotation are applied; the world advances;
/// dynamic bodies write their pose back to their objects; then the touching pairs are diffed against
/// the previous step's and OnTriggerExit, OnTriggerEnter and OnCollisionEnter are delivered to
/// every component of both objects (and of the attached bodies' objects). A pair fires only when at
/// least one side has a rigid body, and only when the two colliders' layers meet (see Collider).
///
/// Order of delivery, the same on every run of the same game: first every OnTriggerExit of the
/// step, then every enter (OnTriggerEnter and OnCollisionEnter). Within each of the two groups,
/// pairs come in the order their colliders were made (constructed, copies included): by the
/// earlier-made collider of the pair, then by the other one. For each pair, the components of the
/// earlier-made collider's object hear first, in component order, then that collider's body's
/// object, then the same for the other side. So two racers that reach the finish trigger in the same
/// step are told in the order their colliders were made.
///
/// Callbacks may destroy, disable, spawn and move anything. A collider disabled or destroyed by a
/// callback hears nothing more in that delivery and is not heard of: pairs it is in are dropped,
/// both sides, and so are pairs of colliders whose object (or an ancestor) Destroy was called on.
/// Stepping the world from a callback is refused.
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

  /// The closest collider hit along the ray from `origin` towards `direction` (any length but zero)
  /// within `maxDistance` metres, among those on a layer of `layerMask`; triggers only with
  /// QueryTriggers::Collide. Sees colliders as the last step placed them, plus those enabled since.
  /// False, and `hit` untouched, when nothing is hit.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

  /// Colliders on a layer of `layerMask` that overlap (or touch within a centimetre) the box of
  /// `halfExtents` metres centred on `center`, turned by `rotation`; triggers only with
  /// QueryTriggers::Collide. In the order the colliders were made; each at most once. Pointers are
  /// valid until the next structural change of the world. Sees the world as Raycast does.
  std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                    uint32_t layerMask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore);

  /// A hash of the position and velocity of every body in the world (enabled rigid bodies), each
  /// value rounded to 1e-4 (m, m/s), in the order the bodies were made: equal for runs that went the
  /// same way, different as soon as a body is a tenth of a millimetre elsewhere. 0 with no bodies.
  PhysicsStateHash StateHash() const;

  size_t bodyCount() const { return bodies_.size(); }
  size_t colliderCount() const { return colliders_.size(); }
  /// Pairs touching after the last step.
  size_t contactCount() const;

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
  /// Trigger flag, layer or mask changed: the collider and the others on its object are bound again.
  void MarkFilterDirty(Collider& collider);
  void MarkShapeDirty(Rigidbody& body);
  /// A body's settings changed (kinematic, mass, gravity, constraints).
  void Refresh(Rigidbody& body);
  /// Adds the enabled physics components of `scene` that belong to no world (load survivors).
  static void AdoptSurvivors(Scene& scene);

  struct Impl;

 private:
  void ApplyPendingChanges();
  void Bind(Collider& collider);
  void Unbind(Collider& collider);
  void RebuildShape(Rigidbody& body);
  void Bind(CharacterJoint& joint);
  void Unbind(CharacterJoint& joint);
  void SyncFromTransforms();
  void SyncToTransforms();
  void CollectContacts(std::vector<ContactEvent>& events);
  void Deliver(const std::vector<ContactEvent>& events);
  void DropPairsOf(ObjectId collider);
  /// The collider whose layer and mask the body's shape takes: the first non-trigger one in the world
  /// on the body's object, in component order; nullptr when there is none.
  const Collider* ShapeFilterOf(const Rigidbody& body) const;

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
  glm::vec3 gravity_{0, -9.81f, 0};
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<CharacterJoint*> joints_;
  std::vector<ObjectId> dirtyColliders_;
  std::vector<ObjectId> dirtyShapes_;
  std::vector<ObjectId> unboundJoints_;
  bool stepping_ = false;
};

}  // namespace engine
