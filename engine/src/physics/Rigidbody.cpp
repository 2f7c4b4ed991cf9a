/*
 * Keeps a game object's physics settings and passes them to a Bullet body held through a binding.
 * Setters store a field first and then call Refresh, which hands the component to its world, or
 * does nothing while there is none. Velocity, position and rotation prefer the live body and fall
 * back to stored fields or the transform. Enabling registers with the world; disabling and
 * destruction remove the component from it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "PhysicsInternal.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// The binding and the body inside it can each be missing, so callers test this one pointer. It is
// borrowed; the binding keeps ownership.
btRigidBody* LiveBody(const std::unique_ptr<BodyBinding>& binding) {
  return binding ? binding->body.get() : nullptr;
}
}  // namespace

Rigidbody::Rigidbody() : serial_(NextCreationSerial()) {}

// Velocities come through the getters, so a copy of a moving body starts with its current speed,
// not the last one set. The binding is not shared, and the copy draws its own serial.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour<Rigidbody>(other),
      mass_(other.mass_),
      kinematic_(other.kinematic_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      serial_(NextCreationSerial()) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(gameObject())) world->Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::Refresh() {
  if (world_) world_->Refresh(*this);
}

void Rigidbody::SetMass(float kilograms) {
  // Bullet treats zero mass as static, so SetMass(0) stores 0.0001 instead.
  mass_ = std::max(kilograms, 1e-4f);
  Refresh();
}
void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  Refresh();
}
void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  Refresh();
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  Refresh();
}
void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  Refresh();
}
void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  Refresh();
}

glm::vec3 Rigidbody::velocity() const {
  if (auto* body = LiveBody(binding_)) return ToGlm(body->getLinearVelocity());
  return velocity_;
}
void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  // The field keeps the full request while the body gets the masked one: with linear factor (1, 0,
  // 1), a velocity of (3, 4, 5) reaches the body as (3, 0, 5).
  velocity_ = velocity;
  if (auto* body = LiveBody(binding_)) {
    // Frozen axes hold against the game's writes too, not only against contacts.
    body->setLinearVelocity(ToBt(velocity) * body->getLinearFactor());
    // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay put.
    body->activate();
  }
}
glm::vec3 Rigidbody::angularVelocity() const {
  if (auto* body = LiveBody(binding_)) return ToGlm(body->getAngularVelocity());
  return angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  angularVelocity_ = velocity;
  if (auto* body = LiveBody(binding_)) {
    body->setAngularVelocity(ToBt(velocity) * body->getAngularFactor());
    body->activate();
  }
}

glm::vec3 Rigidbody::position() const {
  // A pending move target wins over the body's own transform, so a read straight after
  // MovePosition returns the new position.
  if (binding_ && binding_->hasMovePosition) return binding_->movePosition;
  if (auto* body = LiveBody(binding_)) return ToGlm(body->getWorldTransform().getOrigin());
  return transform().position();
}
glm::quat Rigidbody::rotation() const {
  if (binding_ && binding_->hasMoveRotation) return binding_->moveRotation;
  if (auto* body = LiveBody(binding_)) return ToGlm(body->getWorldTransform().getRotation());
  return transform().rotation();
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  if (!LiveBody(binding_)) {
    transform().SetPosition(position);
    return;
  }
  // Only the target is recorded here; a second call while it is pending replaces the first.
  binding_->hasMovePosition = true;
  binding_->movePosition = position;
}
void Rigidbody::MoveRotation(const glm::quat& rotation) {
  if (!LiveBody(binding_)) {
    transform().SetRotation(rotation);
    return;
  }
  binding_->hasMoveRotation = true;
  binding_->moveRotation = glm::normalize(rotation);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  btRigidBody* body = LiveBody(binding_);
  // Forces on a kinematic or missing body are dropped, not kept for later.
  if (!body || kinematic_) return;
  body->activate();
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass again: an acceleration of 3 on 2 kg is applied as a force of 6.
      body->applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Bullet's force and impulse calls apply the linear factor themselves; a direct velocity
      // write has to do it here to respect frozen axes.
      body->setLinearVelocity(body->getLinearVelocity() + ToBt(force) * body->getLinearFactor());
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  btRigidBody* body = LiveBody(binding_);
  if (!body || kinematic_) return;
  body->activate();
  switch (mode) {
    case ForceMode::Force:
      body->applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      body->applyTorque(ToBt(torque * mass_));
      break;
    case ForceMode::Impulse:
      body->applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      body->setAngularVelocity(body->getAngularVelocity() + ToBt(torque) * body->getAngularFactor());
      break;
  }
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* body = LiveBody(binding_);
  return body && !body->isActive();
}

void Rigidbody::WakeUp() {
  // The true forces activation; without it Bullet ignores static and kinematic bodies.
  if (auto* body = LiveBody(binding_)) body->activate(true);
}

void Rigidbody::Describe(Fields& f) {
  f("mass", mass_)("isKinematic", kinematic_)("useGravity", useGravity_)("drag", drag_)("angularDrag",
                                                                                        angularDrag_);
  // One switch per axis reads better in the files than a bit mask.
  static constexpr std::pair<const char*, RigidbodyConstraints> kAxes[] = {
      {"freezePositionX", RigidbodyConstraints::FreezePositionX},
      {"freezePositionY", RigidbodyConstraints::FreezePositionY},
      {"freezePositionZ", RigidbodyConstraints::FreezePositionZ},
      {"freezeRotationX", RigidbodyConstraints::FreezeRotationX},
      {"freezeRotationY", RigidbodyConstraints::FreezeRotationY},
      {"freezeRotationZ", RigidbodyConstraints::FreezeRotationZ}};
  // Starting from the current bits preserves any that the table does not name.
  uint8_t bits = uint8_t(constraints_);
  for (const auto& [name, flag] : kAxes) {
    bool frozen = HasFlag(constraints_, flag);
    // The visitor may change the local switch, so it is read back below to set or clear the flag.
    f(name, frozen);
    bits = frozen ? uint8_t(bits | uint8_t(flag)) : uint8_t(bits & ~uint8_t(flag));
  }
  constraints_ = RigidbodyConstraints(bits);
}

// Describe can change fields without going through the setters; this passes them on to the world.
void Rigidbody::OnValidate() { Refresh(); }

}  // namespace engine
