/*
 * Keeps a collider's settings and tells the physics world when one changes; no Bullet object is
 * touched here. A setter stores the value and marks the collider, and the world binds it afresh
 * before its next step or query. Size and centre concern the collider alone, while a filter change
 * can also regroup its siblings on a body.
 */
#include "engine/physics/Collider.h"

#include "PhysicsInternal.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() : serial_(NextCreationSerial()) {}
// A copy draws a serial of its own, because contact pairs are ordered and told apart by serial.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      layer_(other.layer_),
      collisionMask_(other.collisionMask_),
      serial_(NextCreationSerial()) {}

Collider::~Collider() {
  // A component always gets OnDisable before it goes; this only guards against a missed one.
  if (world_) world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return attached_.Get(); }

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  FilterChanged();
}

void Collider::SetLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    LogError("Collider::SetLayer: \"", name(), "\" cannot go on layer ", layer, "; layers are 0 to ",
             kLayerCount - 1);
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  FilterChanged();
}

void Collider::SetCollisionMask(uint32_t mask) {
  if (collisionMask_ == mask) return;
  collisionMask_ = mask;
  FilterChanged();
}

void Collider::ShapeChanged() {
  if (world_) world_->MarkDirty(*this);
}

void Collider::FilterChanged() {
  if (world_) world_->MarkFilterDirty(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(gameObject())) world->Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

// Absolute values keep a mirrored scale positive: size (1, 0, 2) at scale (-2, 1, 1) gives (1,
// 0.0005, 1).
glm::vec3 BoxCollider::HalfExtents(const glm::vec3& scale) const {
  // Bullet cannot collide a box of zero thickness; a millimetre stands in for a flat one.
  return glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(0.0005f));
}

void Collider::Describe(Fields& f) {
  f("isTrigger", isTrigger_)("layer", layer_)("collisionMask", collisionMask_);
}

void BoxCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f("size", size_)("center", center_);
}

// The filter path binds this collider again in full, so it takes up a changed size or centre too.
void Collider::OnValidate() { FilterChanged(); }

}  // namespace engine
