/*
 * Runs a scene's rigid bodies, box colliders and joints on a Bullet dynamics world. Add and Remove
 * keep the member lists and queue ids; ApplyPendingChanges turns the queues into Bullet objects,
 * colliders first, then body shapes, then joints. Step drains the queues, copies moved transforms
 * in, simulates once, copies poses back, and then collects contacts and delivers them to
 * components. Raycast and OverlapBox drain the queues too but do not sync transforms, so an object
 * moved since the last step is met at its old pose unless it was bound again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "ContactPairs.h"
#include "PhysicsInternal.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Bullet keeps manifold points up to a couple of centimetres apart; only closer ones count as touching,
// and a little slack keeps a body resting on the floor from flickering in and out of contact.
constexpr btScalar kTouchDistance = 0.01f;
constexpr btScalar kDefaultMargin = 0.04f;

// The usual group and mask test, plus the rules of the game's engine: a pair needs at least one body,
// and the parts of one body never collide with each other.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (!a->body && !b->body) return false;
    // A static collider has a null body, which differs from any real one, so against a body the
    // layers alone decide.
    return a->body != b->body && LayersMeet(*a, *b);
  }
};

// A collider on a child object takes the group of its body's kind, which is why Refresh binds
// those colliders again when the kind changes.
int GroupOf(const Rigidbody* body) {
  if (!body) return btBroadphaseProxy::StaticFilter;
  return body->isKinematic() ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
}
// The XOR clears the static bit, so two static objects already fail the group and mask test.
int MaskOf(const Rigidbody* body) {
  return body ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
}

std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& halfExtents) {
  auto box = std::make_unique<btBoxShape>(ToBt(halfExtents));
  // Bullet counts the margin as part of the box, so it has to stay below the smallest half extent.
  // A half extent of 0.5 gets the full 0.04; one of 0.0005 gets 0.00025.
  const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
  return box;
}

// The pose carries no scale, so the centre is scaled here before it is rotated: centre (0, 1, 0)
// at scale 2 on an unrotated object at (5, 0, 0) lands at (5, 2, 0).
btTransform ColliderPose(const Collider& collider, const glm::vec3& localCenter) {
  const Transform& t = collider.transform();
  const glm::quat rotation = t.rotation();
  return ToBt(t.position() + rotation * (localCenter * t.lossyScale()), rotation);
}

// Converts a per-second drag into Bullet's damping, which is a fraction lost per second.
btScalar Damping(float drag) {
  // The floor keeps the division and the exponent below finite when the fixed step is zero.
  const double step = std::max(Time::fixedDeltaTime(), 1e-4f);
  // Bullet multiplies velocity by (1 - damping)^step, so the power 1/step undoes that and each
  // step keeps exactly this share. Drag 1 at a step of 0.02 keeps 1/1.02, about 0.980, per step,
  // which makes a damping of about 0.63.
  const double keptPerStep = 1.0 / (1.0 + drag * step);
  return btScalar(std::clamp(1.0 - std::pow(keptPerStep, 1.0 / step), 0.0, 1.0));
}

// The shortest rotation taking +x onto `direction` (a unit vector): Bullet twists about a frame's x.
glm::quat RotationFromX(const glm::vec3& direction) {
  const glm::vec3 x(1, 0, 0);
  const float cosine = glm::dot(x, direction);
  // Near -x both the cross product and 1 + cosine approach zero and leave nothing to normalize, so
  // a half turn about y is used instead.
  if (cosine < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  const glm::vec3 axis = glm::cross(x, direction);
  // The unnormalized (1 + cosine, cross product) already is the half-angle rotation: for +y it is
  // (1, 0, 0, 1), a quarter turn about z.
  return glm::normalize(glm::quat(1 + cosine, axis.x, axis.y, axis.z));
}

}  // namespace

// Members are destroyed in reverse order, so the world goes before the solver, broadphase,
// dispatcher and configuration it holds pointers to. Keep it declared after them.
struct PhysicsWorld::Impl {
  PairFilter filter;  // first, so it outlives the pair cache that calls it
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  ContactPairs contacts;
};

// Gives null when the object is in no scene or no engine is running; the components' OnEnable then
// leaves them outside any world.
PhysicsWorld* PhysicsWorld::Of(GameObject& object) {
  Scene* scene = object.scene();
  if (!scene || !Engine::Current()) return nullptr;
  // The result is not needed here: PhysicsSystem's constructor installs the hook that calls Step
  // on the scene's world.
  Engine::Get().Service<PhysicsSystem>();
  return &scene->Extension<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(ToBt(gravity_));
  // Static colliders move only when their transform does; their boxes are refreshed then, not every step.
  impl_->world.setForceUpdateAllAabbs(false);
}

// Joints go first, while the bodies their constraints refer to still exist. Each loop walks a
// copy, because Remove erases from the list itself.
PhysicsWorld::~PhysicsWorld() {
  // What is still here survives the scene (kept across a load); it must not point at this world.
  for (CharacterJoint* joint : std::vector(joints_)) Remove(*joint);
  for (Collider* collider : std::vector(colliders_)) Remove(*collider);
  for (Rigidbody* body : std::vector(bodies_)) Remove(*body);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(ToBt(gravity));
  for (Rigidbody* body : bodies_) body->binding_->body->activate();
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::Add(Collider& collider) {
  // A collider is in one world at most; a second Add, or one while it still belongs to another
  // world, does nothing.
  if (collider.world_) return;
  collider.world_ = this;
  // Empty until Bind fills it, but present from now on: the sync loops dereference the binding of
  // each collider in the list without a check.
  collider.binding_ = std::make_unique<ColliderBinding>();
  colliders_.push_back(&collider);
  // A collider joining a body's object may become the one the body's shape takes its layer from.
  MarkFilterDirty(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider.world_ != this) return;
  // Comes before the binding is reset, because Bullet still holds pointers to the object and the
  // tag inside it.
  Unbind(collider);
  std::erase(colliders_, &collider);
  DropPairsOf(collider.Id());
  collider.binding_.reset();
  // Cleared before the siblings are marked, so MarkDirty passes over this collider if the loop
  // below meets it.
  collider.world_ = nullptr;
  // It may have been the one the body's shape took its layer from.
  if (collider.GetComponent<Rigidbody>())
    for (Collider* sibling : collider.gameObject().GetComponents<Collider>()) MarkDirty(*sibling);
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body.world_) return;
  body.world_ = this;
  body.binding_ = std::make_unique<BodyBinding>();
  BodyBinding& binding = *body.binding_;
  binding.tag.body = &body;
  binding.tag.bodyState = &binding;
  binding.shape = std::make_unique<btCompoundShape>();
  // The null is the motion state: poses travel through SyncFromTransforms and SyncToTransforms
  // instead. The empty compound stands in until RebuildShape makes the real shape.
  btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, binding.shape.get());
  info.m_startWorldTransform = ToBt(body.transform().position(), body.transform().rotation());
  binding.body = std::make_unique<btRigidBody>(info);
  binding.body->setUserPointer(&binding.tag);
  binding.body->setLinearVelocity(ToBt(body.velocity_));
  binding.body->setAngularVelocity(ToBt(body.angularVelocity_));
  binding.watch.Record(body.transform());
  bodies_.push_back(&body);
  // RebuildShape is what puts the body into Bullet's world, so a body without any collider has to
  // be queued as well.
  dirtyShapes_.push_back(body.Id());
  // Colliders of the object and below move into the body (static ones until now, or new ones).
  for (Collider* collider : body.gameObject().GetComponentsInChildren<Collider>())
    if (collider->world_ == this) MarkDirty(*collider);
}

// Everything that points at the body is detached first: joints, then colliders, and the body
// itself last.
void PhysicsWorld::Remove(Rigidbody& body) {
  if (body.world_ != this) return;
  for (CharacterJoint* joint : joints_)
    if (joint->bodyA_ == &body || joint->bodyB_ == &body) {
      Unbind(*joint);
      // Queued again so that the joint is rebuilt if the body comes back, for example after being
      // disabled and enabled.
      unboundJoints_.push_back(joint->Id());
    }
  for (Collider* collider : colliders_)
    if (collider->attached_.Get() == &body || (collider->binding_ && collider->binding_->tag.body == &body)) {
      // Unbound at once, since the collider's tag points into the binding that is freed below. The
      // mark then has it bound again without this body.
      Unbind(*collider);
      MarkDirty(*collider);
    }
  BodyBinding& binding = *body.binding_;
  // The velocities return to the component, where Add reads them, so a body that leaves and
  // rejoins goes on at the same speed.
  body.velocity_ = ToGlm(binding.body->getLinearVelocity());
  body.angularVelocity_ = ToGlm(binding.body->getAngularVelocity());
  // A body removed before its first RebuildShape was not yet in Bullet's world.
  if (binding.body->isInWorld()) impl_->world.removeRigidBody(binding.body.get());
  std::erase(bodies_, &body);
  body.binding_.reset();
  body.world_ = nullptr;
}

void PhysicsWorld::Add(CharacterJoint& joint) {
  if (joint.world_) return;
  joint.world_ = this;
  joints_.push_back(&joint);
  // Binding waits for ApplyPendingChanges, so the two bodies may join after the joint in any
  // order.
  unboundJoints_.push_back(joint.Id());
}

void PhysicsWorld::Remove(CharacterJoint& joint) {
  if (joint.world_ != this) return;
  Unbind(joint);
  std::erase(joints_, &joint);
  joint.world_ = nullptr;
}

// Queues the id rather than a pointer, so a collider destroyed before the queue is drained is
// simply not found. Duplicates cost time but do no harm, because Bind starts by unbinding.
void PhysicsWorld::MarkDirty(Collider& collider) {
  if (collider.world_ == this) dirtyColliders_.push_back(collider.Id());
}

// Siblings on a body's object share its shape only while their filters match the first solid
// collider's. If that one moves from layer 0 to 3, a sibling on layer 0 has to leave the shape and
// get an object of its own.
void PhysicsWorld::MarkFilterDirty(Collider& collider) {
  MarkDirty(collider);
  if (!collider.GetComponent<Rigidbody>()) return;
  for (Collider* sibling : collider.gameObject().GetComponents<Collider>())
    if (sibling != &collider) MarkDirty(*sibling);
}

void PhysicsWorld::MarkShapeDirty(Rigidbody& body) {
  if (body.world_ == this) dirtyShapes_.push_back(body.Id());
}

// Members are passed over because they have no Bullet object of their own; RebuildShape adds the
// body again with its new group, and they go with it.
void PhysicsWorld::Refresh(Rigidbody& body) {
  MarkShapeDirty(body);
  // Colliders on child objects change filter group with their body's kind.
  for (Collider* collider : colliders_)
    if (collider->binding_ && collider->binding_->tag.body == &body && !collider->binding_->member)
      MarkDirty(*collider);
}

void PhysicsWorld::AdoptSurvivors(Scene& scene) {
  for (const auto& object : scene.objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (!component->isActiveAndEnabled()) continue;
      // A null world_ marks what the old scene's world let go in its destructor; components that
      // already joined are skipped.
      if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && !body->world_)
        scene.Extension<PhysicsWorld>().Add(*body);
      else if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && !collider->world_)
        scene.Extension<PhysicsWorld>().Add(*collider);
      else if (auto* joint = dynamic_cast<CharacterJoint*>(component.get()); joint && !joint->world_)
        scene.Extension<PhysicsWorld>().Add(*joint);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Binding components to Bullet objects

namespace {
// Gives null when the id no longer resolves, names another type, or belongs to a component outside
// this world. Stale ids in queues, member lists and contact events drop out this way.
template <typename T>
T* LiveIn(ObjectId id, const PhysicsWorld* world, PhysicsWorld* T::*member) {
  auto* found = dynamic_cast<T*>(Object::Find(id));
  return found && found->*member == world ? found : nullptr;
}
}  // namespace

// The three stages depend on each other: binding colliders fills the members of body shapes,
// rebuilding shapes puts the bodies into the world, and joints are built from the bodies' poses.
void PhysicsWorld::ApplyPendingChanges() {
  // Bindings may mark more work (a collider joining a body dirties its shape), so drain in order.
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
    auto* collider = dynamic_cast<Collider*>(Object::Find(dirtyColliders_[i]));
    if (collider && collider->world_ == this) Bind(*collider);
  }
  dirtyColliders_.clear();
  // Bodies join the solver in the order they were made, whatever slots their ids took.
  std::vector<Rigidbody*> rebuild;
  for (ObjectId id : dirtyShapes_)
    if (auto* body = LiveIn<Rigidbody>(id, this, &Rigidbody::world_)) rebuild.push_back(body);
  dirtyShapes_.clear();
  std::sort(rebuild.begin(), rebuild.end(),
            [](const Rigidbody* x, const Rigidbody* y) { return x->serial_ < y->serial_; });
  // A body is queued once for each change, and sorting by serial has brought its duplicates side
  // by side.
  rebuild.erase(std::unique(rebuild.begin(), rebuild.end()), rebuild.end());
  for (Rigidbody* body : rebuild) RebuildShape(*body);
  if (unboundJoints_.empty()) return;
  std::vector<ObjectId> waiting;
  // Bind puts a joint that must keep waiting back into unboundJoints_, so the loop walks a list of
  // its own and tries each entry once.
  waiting.swap(unboundJoints_);
  for (ObjectId id : waiting) {
    auto* joint = dynamic_cast<CharacterJoint*>(Object::Find(id));
    // A joint removed and added again can be queued twice; the second entry finds the constraint
    // already made.
    if (joint && joint->world_ == this && !joint->constraint_) Bind(*joint);
  }
}

void PhysicsWorld::Unbind(Collider& collider) {
  ColliderBinding* binding = collider.binding_.get();
  if (!binding) return;
  if (binding->member) {
    if (Rigidbody* body = binding->tag.body) {
      auto& members = body->binding_->members;
      // The id is nulled, not erased, because Bullet's compound keeps its old parts until the
      // rebuild and ColliderOf looks members up by part index. Erasing would shift later parts
      // onto the wrong collider.
      std::replace(members.begin(), members.end(), collider.Id(), ObjectId{});
      MarkShapeDirty(*body);
    }
  } else if (binding->object) {
    impl_->world.removeCollisionObject(binding->object.get());
  }
  // The object points to the shape, so it is freed first.
  binding->object.reset();
  binding->shape.reset();
  binding->member = false;
  binding->tag = {};
  collider.attached_ = nullptr;
}

void PhysicsWorld::Bind(Collider& collider) {
  // Starting from an unbound state lets Bind run any number of times, and lets a collider change
  // from member to separate object or back.
  Unbind(collider);
  Rigidbody* body = collider.gameObject().GetComponentInParent<Rigidbody>();
  // A body that is disabled or in another world counts as none, which makes the collider static.
  if (body && body->world_ != this) body = nullptr;
  ColliderBinding& binding = *collider.binding_;
  binding.tag = {body,
                 &collider,
                 body ? body->binding_.get() : nullptr,
                 LayerBit(collider.layer_),
                 collider.collisionMask_,
                 collider.isTrigger_};
  collider.attached_ = body;
  const Collider* shapeFilter = body ? ShapeFilterOf(*body) : nullptr;
  // One tag serves the whole body shape, so only solid colliders with its exact layer and mask can
  // join. shapeFilter is null when the body's object holds no solid collider, but once the first
  // three tests pass this collider is itself a candidate, so the pointer can be read.
  if (body && &body->gameObject() == &collider.gameObject() && !collider.isTrigger_ &&
      collider.layer_ == shapeFilter->layer_ && collider.collisionMask_ == shapeFilter->collisionMask_) {
    binding.member = true;
    body->binding_->members.push_back(collider.Id());
    MarkShapeDirty(*body);
    return;
  }
  // An object of its own: a static collider, a trigger, or a part on a child of a body.
  binding.scale = collider.transform().lossyScale();
  binding.shape = MakeBox(collider.HalfExtents(binding.scale));
  binding.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *binding.object;
  object.setCollisionShape(binding.shape.get());
  object.setUserPointer(&binding.tag);
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // The flag keeps contacts reported without any push, and it is also how QuerySees recognizes a
  // trigger.
  if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // Bullet skips a pair when neither side is active, so a part riding on a body stays awake to
  // keep meeting sleeping ones.
  if (body) object.setActivationState(DISABLE_DEACTIVATION);
  object.setWorldTransform(ColliderPose(collider, collider.LocalCenter()));
  impl_->world.addCollisionObject(&object, GroupOf(body), MaskOf(body));
  // Records the pose just used, so the next sync does not take it for a move by the game.
  binding.watch.Record(collider.transform());
}

// The first solid collider on the body's own object speaks for the whole shape. With none, because
// there are only triggers or parts on children, the result is null and RebuildShape falls back to
// layer 0 and all layers.
const Collider* PhysicsWorld::ShapeFilterOf(const Rigidbody& body) const {
  for (const Collider* collider : body.gameObject().GetComponents<Collider>())
    if (collider->world_ == this && !collider->isTrigger_) return collider;
  return nullptr;
}

void PhysicsWorld::RebuildShape(Rigidbody& body) {
  BodyBinding& binding = *body.binding_;
  btRigidBody& rigid = *binding.body;
  // Group and mask are handed over when a body is added, and Bullet sorts static from moving
  // bodies at that point too, so the body leaves here and is added again once its settings are
  // done.
  if (rigid.isInWorld()) impl_->world.removeRigidBody(&rigid);

  // Removes the nulls left by Unbind and colliders that left the world. The unchecked lookups
  // below rely on this, and afterwards member i is the collider of part i.
  std::erase_if(binding.members, [&](ObjectId id) { return !LiveIn<Collider>(id, this, &Collider::world_); });
  const glm::vec3 scale = body.transform().lossyScale();
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btBoxShape>> parts;
  for (ObjectId id : binding.members) {
    auto* collider = static_cast<Collider*>(Object::Find(id));
    parts.push_back(MakeBox(collider->HalfExtents(scale)));
  }
  // A lone centred box can be the shape itself; a compound is needed to shift a box or to hold
  // several.
  const bool single = parts.size() == 1 &&
                      static_cast<Collider*>(Object::Find(binding.members[0]))->LocalCenter() == glm::vec3(0);
  if (single) {
    shape = std::move(parts.front());
    parts.clear();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, int(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i) {
      auto* collider = static_cast<Collider*>(Object::Find(binding.members[i]));
      btTransform local = btTransform::getIdentity();
      // Members sit on the body's own object, so their offset needs the scale but no rotation. The
      // centre of mass stays at the object's origin, wherever the boxes are.
      local.setOrigin(ToBt(collider->LocalCenter() * scale));
      compound->addChildShape(local, parts[i].get());
    }
    shape = std::move(compound);
  }
  // The body takes the new shape before the next two lines free the old one, and the old compound
  // goes before the boxes it points to.
  rigid.setCollisionShape(shape.get());
  binding.shape = std::move(shape);
  binding.parts = std::move(parts);
  const Collider* filter = ShapeFilterOf(body);
  binding.tag.layerBit = LayerBit(filter ? filter->layer_ : 0);
  binding.tag.mask = filter ? filter->collisionMask_ : kAllLayers;

  // Settings: kind, mass, gravity, damping, frozen axes.
  const bool kinematic = body.kinematic_;
  int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rigid.setCollisionFlags(flags);
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    // Without a member there is no box to work from, so the inertia is that of a solid cube with
    // sides of 1: mass 3 gives 0.5 about each axis.
    if (binding.members.empty())
      inertia = btVector3(1, 1, 1) * (body.mass_ / 6);
    else
      binding.shape->calculateLocalInertia(body.mass_, inertia);
  }
  rigid.setMassProps(kinematic ? 0 : body.mass_, inertia);
  rigid.setDamping(Damping(body.drag_), Damping(body.angularDrag_));
  const auto free = [&](RigidbodyConstraints flag) { return HasFlag(body.constraints_, flag) ? 0.0f : 1.0f; };
  rigid.setLinearFactor({free(RigidbodyConstraints::FreezePositionX),
                         free(RigidbodyConstraints::FreezePositionY),
                         free(RigidbodyConstraints::FreezePositionZ)});
  rigid.setAngularFactor({free(RigidbodyConstraints::FreezeRotationX),
                          free(RigidbodyConstraints::FreezeRotationY),
                          free(RigidbodyConstraints::FreezeRotationZ)});
  // The factors hold back later forces and impulses, not speed the body already has. With Y
  // frozen, a velocity of (3, 2, 0) becomes (3, 0, 0) here.
  rigid.setLinearVelocity(rigid.getLinearVelocity() * rigid.getLinearFactor());
  rigid.setAngularVelocity(rigid.getAngularVelocity() * rigid.getAngularFactor());
  rigid.setActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  // setActivationState does not replace DISABLE_DEACTIVATION, so a body that was kinematic has to
  // be forced back, or it would stay awake for good.
  if (!kinematic) rigid.forceActivationState(ACTIVE_TAG);
  // Set before addRigidBody, which gives the world's gravity to a dynamic body without this flag.
  rigid.setFlags(body.useGravity_ ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                  : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  impl_->world.addRigidBody(&rigid, GroupOf(&body), MaskOf(&body));
  // The flag stops new gravity from being assigned but leaves what the body already had, so that
  // is cleared here.
  if (!body.useGravity_) rigid.setGravity(btVector3(0, 0, 0));
  // setMassProps sets the inertia in the body's own axes; this brings the world-space one in line
  // with its rotation.
  rigid.updateInertiaTensor();
  rigid.activate(true);
}

void PhysicsWorld::Unbind(CharacterJoint& joint) {
  if (!joint.constraint_) return;
  // Bullet keeps a raw pointer to the constraint, so it leaves the world before it is freed.
  // Clearing the bodies afterwards keeps Remove(Rigidbody) from matching this joint.
  impl_->world.removeConstraint(joint.constraint_.get());
  joint.constraint_.reset();
  joint.bodyA_ = joint.bodyB_ = nullptr;
}

void PhysicsWorld::Bind(CharacterJoint& joint) {
  Rigidbody* a = joint.GetComponent<Rigidbody>();
  Rigidbody* b = joint.connectedBody.Get();
  if (!joint.connectedBody.Id().IsNull() && !b) return;  // the connected body is gone for good
  if (!a || a->world_ != this || (b && b->world_ != this)) {
    unboundJoints_.push_back(joint.Id());  // a body still to come: retried at every step
    return;
  }
  btRigidBody& rigidA = *a->binding_->body;
  // An axis too short to normalize falls back to x.
  const glm::vec3 twist = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : glm::vec3(1, 0, 0);
  const glm::quat toAxis = RotationFromX(twist);
  const btTransform frameA = ToBt(joint.anchor * a->transform().lossyScale(), toAxis);
  std::unique_ptr<btConeTwistConstraint> constraint;
  if (b) {
    btRigidBody& rigidB = *b->binding_->body;
    // The same world frame seen from B, which makes the pose at binding time the joint's rest
    // pose. Without rotation, A at (0, 2, 0) with anchor (0, -1, 0) and B at the origin give frame
    // B the origin (0, 1, 0).
    const btTransform frameB = rigidB.getWorldTransform().inverse() * rigidA.getWorldTransform() * frameA;
    constraint = std::make_unique<btConeTwistConstraint>(rigidA, rigidB, frameA, frameB);
  } else {
    constraint = std::make_unique<btConeTwistConstraint>(rigidA, frameA);
  }
  constraint->setLimit(glm::radians(joint.swingLimit1), glm::radians(joint.swingLimit2),
                       glm::radians(joint.twistLimit));
  // The true turns off collisions between the two linked bodies.
  impl_->world.addConstraint(constraint.get(), true);
  joint.constraint_ = std::move(constraint);
  joint.bodyA_ = a;
  joint.bodyB_ = b;
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Step(float seconds) {
  // The flag stays set through Deliver, so a contact callback that calls Step ends up here instead
  // of starting a nested step.
  if (stepping_) {
    LogError("PhysicsWorld::Step: called from inside a physics step; ignored");
    return;
  }
  stepping_ = true;
  ApplyPendingChanges();
  SyncFromTransforms();
  // With 0 substeps Bullet advances by exactly the given time in one go, without its own
  // accumulator, so the engine's fixed step sets the pace.
  impl_->world.stepSimulation(seconds, 0, seconds);
  SyncToTransforms();
  std::vector<ContactEvent> events;
  // All events are gathered before the first is delivered, because callbacks may remove colliders
  // and with them the manifolds read here. The transforms are already written, so callbacks see
  // the poses after the step.
  CollectContacts(events);
  Deliver(events);
  stepping_ = false;
}

void PhysicsWorld::SyncFromTransforms() {
  for (Rigidbody* body : bodies_) {
    BodyBinding& binding = *body->binding_;
    btRigidBody& rigid = *binding.body;
    const Transform& t = body->transform();
    if (binding.watch.Changed(t)) {
      // The game placed the object itself: the body jumps there, keeping its velocity.
      const btTransform pose = ToBt(t.position(), t.rotation());
      rigid.setWorldTransform(pose);
      rigid.setInterpolationWorldTransform(pose);
      rigid.activate();
      binding.watch.Record(t);
      if (rigid.isInWorld()) impl_->world.updateSingleAabb(&rigid);
    }
    // Applied after a direct move of the transform, so a requested position or rotation wins over
    // it. A part that was not requested keeps its current value, and each request is used once.
    if (binding.hasMovePosition || binding.hasMoveRotation) {
      btTransform pose = rigid.getWorldTransform();
      if (binding.hasMovePosition) pose.setOrigin(ToBt(binding.movePosition));
      if (binding.hasMoveRotation) pose.setRotation(ToBt(binding.moveRotation));
      binding.hasMovePosition = binding.hasMoveRotation = false;
      rigid.setWorldTransform(pose);
      // A kinematic body keeps its previous pose as the start of the sweep, which gives it the
      // velocity that pushes dynamic bodies; a dynamic body is simply placed.
      if (!body->kinematic_) rigid.setInterpolationWorldTransform(pose);
      rigid.activate();
      binding.movedByCode = true;
    }
    // The solver changes the velocity during the step, and contacts need the speed before the
    // impact: a crate landing at 5 m/s may already be at rest once the step ends.
    binding.velocityBeforeStep = rigid.getLinearVelocity();
  }
  for (Collider* collider : colliders_) {
    ColliderBinding& binding = *collider->binding_;
    // Members have no object; they move with their body's.
    if (!binding.object || !binding.watch.Changed(collider->transform())) continue;
    // Scale is built into the box, so a new scale needs a new shape, while a plain move only needs
    // a new pose.
    if (collider->transform().lossyScale() != binding.scale) {
      Bind(*collider);
      continue;
    }
    binding.object->setWorldTransform(ColliderPose(*collider, collider->LocalCenter()));
    // Bullet does not refresh the boxes of resting objects by itself here, because the constructor
    // turned that off.
    impl_->world.updateSingleAabb(binding.object.get());
    binding.watch.Record(collider->transform());
  }
}

void PhysicsWorld::SyncToTransforms() {
  for (Rigidbody* body : bodies_) {
    BodyBinding& binding = *body->binding_;
    const btRigidBody& rigid = *binding.body;
    // A kinematic body is written back only after a requested move, and the exchange clears that
    // mark. A sleeping dynamic body has not moved.
    if (body->kinematic_ ? !std::exchange(binding.movedByCode, false) : !rigid.isActive()) continue;
    const btTransform& pose = rigid.getWorldTransform();
    body->transform().SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    // Writing the transform changes its version; recording it keeps the next SyncFromTransforms
    // from taking the step's own result for a move by the game.
    binding.watch.Record(body->transform());
  }
  // Parts on child objects of a body ride along with it.
  for (Collider* collider : colliders_) {
    ColliderBinding& binding = *collider->binding_;
    if (!binding.object || !binding.tag.body) continue;
    // Runs after all bodies are written, because the pose is read from the child's transform,
    // which follows its parent.
    binding.object->setWorldTransform(ColliderPose(*collider, collider->LocalCenter()));
    impl_->world.updateSingleAabb(binding.object.get());
    binding.watch.Record(collider->transform());
  }
}

namespace {

// A tag with a collider answers directly. For a body's own object the part index picks the member,
// and null comes back when there is no member or the one picked has since been unbound.
Collider* ColliderOf(const ObjectTag* tag, int part) {
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->bodyState) return nullptr;
  const auto& members = tag->bodyState->members;
  if (members.empty()) return nullptr;
  // With members A and B, part 1 gives B. A lone box has no part to report, so an index out of
  // range means the first member.
  const ObjectId id = members[part >= 0 && size_t(part) < members.size() ? size_t(part) : 0];
  return id.IsNull() ? nullptr : static_cast<Collider*>(Object::Find(id));
}

// The body's velocity as it was when the contact began.
btVector3 VelocityOf(const ObjectTag& tag) {
  if (!tag.bodyState) return btVector3(0, 0, 0);
  // Bullet works out a kinematic body's velocity from its movement during the step, so the value
  // saved beforehand would be one step old.
  return tag.body->isKinematic() ? tag.bodyState->body->getLinearVelocity()
                                 : tag.bodyState->velocityBeforeStep;
}

}  // namespace

void PhysicsWorld::CollectContacts(std::vector<ContactEvent>& events) {
  btCollisionDispatcher& dispatcher = impl_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    int touching = -1;
    // One close point is enough, since a pair counts once a step; the first one found supplies the
    // position and normal.
    for (int p = 0; p < points && touching < 0; ++p)
      if (manifold->getContactPoint(p).getDistance() < kTouchDistance) touching = p;
    if (touching < 0) continue;
    const btManifoldPoint& point = manifold->getContactPoint(touching);
    const ObjectTag* tagA = TagOf(manifold->getBody0());
    const ObjectTag* tagB = TagOf(manifold->getBody1());
    Collider* a = ColliderOf(tagA, point.m_index0);
    Collider* b = ColliderOf(tagB, point.m_index1);
    if (!a || !b || a == b || (!tagA->body && !tagB->body)) continue;
    // Bullet's normal points from B towards A, which is the direction ContactPair expects. Add
    // flips it together with the velocity if it has to swap the two.
    impl_->contacts.Add({a->Id(), b->Id(), a->serial_, b->serial_, a->isTrigger_ || b->isTrigger_,
                         ToGlm(point.getPositionWorldOnB()), ToGlm(point.m_normalWorldOnB),
                         ToGlm(VelocityOf(*tagA) - VelocityOf(*tagB))});
  }
  // Runs even when nothing touches, since that is how trigger exits are found.
  impl_->contacts.EndStep(events);
}

void PhysicsWorld::DropPairsOf(ObjectId collider) { impl_->contacts.Drop(collider); }

size_t PhysicsWorld::contactCount() const { return impl_->contacts.touching(); }

namespace {

// Every component of the collider's object hears about its contacts, and so does the object of the
// body it belongs to (a trigger on a child reports to the racer's root), as a mainstream engine does.
std::vector<ObjectId> ReceiversOf(const Collider& collider) {
  // Ids rather than pointers, collected up front, because a callback may add or destroy components
  // while the list is being walked.
  std::vector<ObjectId> receivers;
  const auto addFrom = [&](const GameObject& object) {
    for (const auto& component : object.components())
      if (!dynamic_cast<const Transform*>(component.get())) receivers.push_back(component->Id());
  };
  addFrom(collider.gameObject());
  if (const Rigidbody* body = collider.attachedRigidbody();
      body && &body->gameObject() != &collider.gameObject())
    addFrom(body->gameObject());
  return receivers;
}

}  // namespace

void PhysicsWorld::Deliver(const std::vector<ContactEvent>& events) {
  // Gone means disabled, destroyed, or about to be: Destroy waits for the end of the frame, but a
  // pickup destroyed by its first callback must not be picked up again later in the same step.
  const auto live = [this](ObjectId id) -> Collider* {
    Collider* collider = LiveIn<Collider>(id, this, &Collider::world_);
    return collider && !scene_.IsDestroyQueued(*collider) ? collider : nullptr;
  };
  for (const ContactEvent& event : events) {
    for (int side = 0; side < 2; ++side) {
      const ObjectId selfId = side == 0 ? event.pair.a : event.pair.b;
      const ObjectId otherId = side == 0 ? event.pair.b : event.pair.a;
      Collider* self = live(selfId);
      // If either collider is gone the other side has nothing to hear either, so the whole event
      // ends.
      if (!self || !live(otherId)) break;
      for (ObjectId receiverId : ReceiversOf(*self)) {
        // Any earlier callback may have disabled or destroyed either collider, or the receiver.
        Collider* other = live(otherId);
        auto* receiver = dynamic_cast<Component*>(Object::Find(receiverId));
        if (!live(selfId) || !other || !receiver || scene_.IsDestroyQueued(*receiver)) continue;
        switch (event.kind) {
          case ContactEvent::TriggerEnter:
            receiver->OnTriggerEnter(*other);
            break;
          case ContactEvent::TriggerExit:
            receiver->OnTriggerExit(*other);
            break;
          case ContactEvent::CollisionEnter: {
            // The pair is stored as a sees it, and b gets the mirror image: a normal of (0, 1, 0)
            // with relative velocity (0, -5, 0) reaches b as (0, -1, 0) and (0, 5, 0).
            const float sign = side == 0 ? 1.0f : -1.0f;
            Collision collision{other,
                                &other->gameObject(),
                                other->attachedRigidbody(),
                                sign * event.pair.relativeVelocity,
                                event.pair.point,
                                sign * event.pair.normal};
            receiver->OnCollisionEnter(collision);
            break;
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

// Whether a query sees a collision object at all: its layer is in the mask, and a trigger only when asked.
bool QuerySees(const btCollisionObject* object, uint32_t layerMask, QueryTriggers triggers) {
  const ObjectTag* tag = TagOf(object);
  if (!tag || !(tag->layerBit & layerMask)) return false;
  return triggers == QueryTriggers::Collide || object->hasContactResponse();
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, QueryTriggers triggers)
      : ClosestRayResultCallback(from, to), layers(layerMask), seen(triggers) {}
  uint32_t layers;
  QueryTriggers seen;
  int part = -1;
  // Replaces Bullet's group and mask test, so static, kinematic and dynamic objects are all open
  // to a query and the layer mask decides.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), layers, seen);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound Bullet passes the child's index as the triangle index. A lone box comes
    // without shape info, and -1 makes ColliderOf take the first member.
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject& probe, uint32_t layerMask, QueryTriggers triggers)
      : box(probe), layers(layerMask), seen(triggers) {}
  const btCollisionObject& box;
  uint32_t layers;
  QueryTriggers seen;
  std::vector<Collider*> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QuerySees(static_cast<const btCollisionObject*>(proxy->m_clientObject), layers, seen);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // Bullet also reports points that are still slightly apart; the limit is the one
    // CollectContacts uses, so queries and contact events agree on what touches.
    if (point.getDistance() >= kTouchDistance) return 0;
    // Bullet may pass the probe on either side, and the part index has to come from the side that
    // is not the probe.
    const bool probeFirst = wrap0->getCollisionObject() == &box;
    const btCollisionObject* other = (probeFirst ? wrap1 : wrap0)->getCollisionObject();
    if (Collider* collider = ColliderOf(TagOf(other), probeFirst ? index1 : index0))
      found.push_back(collider);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
  // Written as a negated test so that a NaN distance is refused as well. The hit is left untouched
  // whenever the result is false.
  if (glm::length(direction) < 1e-6f || !(maxDistance > 0)) return false;
  ApplyPendingChanges();
  const glm::vec3 end = origin + glm::normalize(direction) * maxDistance;
  RayCallback callback(ToBt(origin), ToBt(end), layerMask, triggers);
  impl_->world.rayTest(ToBt(origin), ToBt(end), callback);
  if (!callback.hasHit()) return false;
  Collider* collider = ColliderOf(TagOf(callback.m_collisionObject), callback.part);
  if (!collider) return false;
  // The fraction runs along the whole ray, so 0.25 of a maximum distance of 20 is a distance of 5.
  hit = {collider, ToGlm(callback.m_hitPointWorld), ToGlm(callback.m_hitNormalWorld),
         callback.m_closestHitFraction * maxDistance};
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, uint32_t layerMask,
                                                QueryTriggers triggers) {
  ApplyPendingChanges();
  // The same treatment as BoxCollider::HalfExtents: negative extents are mirrored and flat ones
  // get a minimal thickness.
  const std::unique_ptr<btBoxShape> box = MakeBox(glm::max(glm::abs(halfExtents), glm::vec3(0.0005f)));
  btCollisionObject probe;
  probe.setCollisionShape(box.get());
  probe.setWorldTransform(ToBt(center, glm::normalize(rotation)));
  OverlapCallback callback(probe, layerMask, triggers);
  impl_->world.contactTest(&probe, callback);
  std::vector<Collider*>& found = callback.found;
  // A collider is found once for each touching point. Sorting by serial makes those duplicates
  // neighbours for unique and gives callers an order that does not depend on memory addresses.
  std::sort(found.begin(), found.end(),
            [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // found refers to a member of the callback, so without the move the vector would be copied.
  return std::move(found);
}

// ---------------------------------------------------------------------------------------------
// State hash

namespace {

// FNV-1a over the bytes of whole numbers, least significant first: the same on every machine.
struct Fnv1a {
  uint64_t value = 0xcbf29ce484222325ull;
  void Add(int64_t number) {
    for (int i = 0; i < 8; ++i) {
      value ^= (uint64_t(number) >> (8 * i)) & 0xff;
      value *= 0x100000001b3ull;
    }
  }
  // Rounded to a tenth of a millimetre (or of a mm/s): below that, runs count as the same.
  void Add(btScalar number) {
    // Converting NaN or infinity to an integer is undefined, so they share one fixed value. The
    // clamp below ends at -9e18, which no finite number can pass to reach it.
    if (!std::isfinite(number)) return Add(std::numeric_limits<int64_t>::min());
    const double scaled = std::clamp(double(number) * 1e4, -9e18, 9e18);
    // 1.23456 and 1.23459 both become 12346 and so hash alike.
    Add(int64_t(std::llround(scaled)));
  }
  void Add(const btVector3& v) {
    Add(v.x());
    Add(v.y());
    Add(v.z());
  }
};

}  // namespace

// Covers position and linear velocity; rotation and angular velocity do not enter. Bodies are
// taken in creation order because bodies_ follows the order of joining, which changes when one is
// disabled and enabled again.
PhysicsStateHash PhysicsWorld::StateHash() const {
  std::vector<const Rigidbody*> ordered(bodies_.begin(), bodies_.end());
  std::sort(ordered.begin(), ordered.end(),
            [](const Rigidbody* x, const Rigidbody* y) { return x->serial_ < y->serial_; });
  Fnv1a hash;
  for (const Rigidbody* body : ordered) {
    const btRigidBody& rigid = *body->binding_->body;
    hash.Add(rigid.getWorldTransform().getOrigin());
    hash.Add(rigid.getLinearVelocity());
  }
  // A world without bodies reports 0 instead of the hash's starting value.
  return {ordered.empty() ? 0 : hash.value, ordered.size()};
}

}  // namespace engine
