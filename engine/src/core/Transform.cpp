/*
 * Holds an object's local position, rotation and scale, its parent and child links, and world
 * values derived from them on demand. Local setters mark the subtree stale; the next world read
 * climbs through stale ancestors and rebuilds the cache on the way down. World setters convert
 * into the parent's space and go through the local ones. SetParent updates both ends of the link
 * and tells a live object when the move changes whether it is active.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

// Copies the local pose and authored angles but not the parent and child links, so the copy has to
// be attached separately.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      hasAuthoredEuler_(other.hasAuthoredEuler_),
      authoredEuler_(other.authoredEuler_),
      authoredRotation_(other.authoredRotation_) {}

Transform::~Transform() {
  // Children are destroyed with their parent; a transform leaving alone unhooks itself.
  Detach();
  // Children still linked here become roots; they keep their local values, so their world pose may
  // change.
  for (Transform* child : children_) {
    child->parent_ = nullptr;
    child->InvalidateWorld();
  }
}

std::unique_ptr<Component> Transform::Clone() const { return std::make_unique<Transform>(*this); }

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }

void Transform::SetLocalPosition(const glm::vec3& position) {
  localPosition_ = position;
  ++changeCount_;
  InvalidateWorld();
}
void Transform::SetLocalRotation(const glm::quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  ++changeCount_;
  InvalidateWorld();
}
void Transform::SetLocalScale(const glm::vec3& scale) {
  localScale_ = scale;
  ++changeCount_;
  InvalidateWorld();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(EulerToQuat(degrees));
  hasAuthoredEuler_ = true;
  authoredEuler_ = degrees;
  // Taken after SetLocalRotation has normalized the value, so the exact comparison in
  // authoredEulerAngles can succeed.
  authoredRotation_ = localRotation_;
}

glm::vec3 Transform::authoredEulerAngles() const {
  // 450 degrees is the same rotation as 90, so the quaternion alone could not give back the 450
  // that was set. Once the rotation differs, the authored angles no longer apply.
  if (hasAuthoredEuler_ && localRotation_ == authoredRotation_) return authoredEuler_;
  return localEulerAngles() + glm::vec3(0.0f);  // a computed -0 means 0 and writes as 0
}

void Transform::InvalidateWorld() {
  // This holds because UpdateWorld refreshes a parent before its child, so nothing below a stale
  // transform is fresh.
  if (worldStale_) return;  // its subtree is stale already
  worldStale_ = true;
  ++worldVersion_;
  for (Transform* child : children_) child->InvalidateWorld();
}

void Transform::UpdateWorld() const {
  if (!worldStale_) return;
  // Applied right to left: scale, rotation, translation. With scale 2, no rotation and position
  // (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
  const glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1), localScale_);
  if (parent_) {
    parent_->UpdateWorld();
    worldMatrix_ = parent_->worldMatrix_ * local;
    worldPosition_ = glm::vec3(parent_->worldMatrix_ * glm::vec4(localPosition_, 1));
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // Multiplied per axis without regard to rotation, so under a rotated, unevenly scaled parent
    // it only approximates worldMatrix_.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    worldMatrix_ = local;
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldStale_ = false;
}

uint64_t Transform::worldVersion() const {
  // Clears the stale flag so the next change counts again. Three moves with no world read between
  // them raise the version by one.
  UpdateWorld();
  return worldVersion_;
}

glm::vec3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}
glm::quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
glm::vec3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

void Transform::SetPosition(const glm::vec3& position) {
  // Undoes the parent's scale too: under a parent at (10, 0, 0) with scale 2, world (14, 0, 0)
  // becomes local (2, 0, 0). The parent's matrix must be invertible, so no axis may have zero
  // scale.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}
void Transform::SetRotation(const glm::quat& rotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

glm::mat4 Transform::localToWorldMatrix() const {
  UpdateWorld();
  return worldMatrix_;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}
// Applies rotation only, so the vector keeps its length whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::Translate(const glm::vec3& offset, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat delta = EulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * delta);
  else
    SetRotation(delta * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 direction = target - position();
  // Normalizing a near-zero vector gives no usable direction, so the rotation stays as it was.
  if (glm::length(direction) < 1e-6f) return;
  // quatLookAtLH: +z looks along the direction, +y towards up.
  SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // From the back: a store is emptied newest first, so a wide parent loses its children in O(1) each.
  const auto found = std::find(siblings.rbegin(), siblings.rend(), this);
  // A reverse iterator's base is one element further on. For [a, b, c] with b found, found.base()
  // is c and std::next(found).base() is b.
  if (found != siblings.rend()) siblings.erase(std::next(found).base());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would keep the walks up parent_ in IsChildOf and root from ending.
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    LogError("Transform::SetParent: \"", name(), "\" cannot become a child of its own descendant");
    return;
  }
  if (newParent && &newParent->gameObject().store() != &gameObject().store()) {
    LogError("Transform::SetParent: \"", name(), "\" and its new parent live in different scenes");
    return;
  }
  // Read before the links change; afterwards the same calls would answer for the new parent.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  const bool wasActive = gameObject().activeInHierarchy();

  Detach();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = newParent ? newParent->InverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ =
        newParent ? glm::normalize(glm::inverse(newParent->rotation()) * worldRotation) : worldRotation;
    // World scale 6 under a parent scaled by 2 becomes local scale 3.
    localScale_ = newParent ? worldScale / newParent->lossyScale() : worldScale;
  }
  // The fields above were written without the setters, so the change is counted and spread here,
  // once. It also covers worldPositionStays being false, where local values stay and the world
  // pose moves.
  ++changeCount_;
  InvalidateWorld();
  const bool nowActive = gameObject().activeInHierarchy();
  if (wasActive != nowActive && gameObject().IsLive()) {
    if (nowActive)
      gameObject().HierarchyActivated();
    else
      gameObject().HierarchyDeactivated();
  }
}

Transform* Transform::Find(const std::string& childName) const {
  for (Transform* child : children_)
    if (child->name() == childName) return child;
  return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
