/*
 * Ties an object's components and its place in the transform tree to the lifecycle calls made by
 * its scene. An object is active only if it and its ancestors all have their own flag set. When
 * that combined state flips in a live store, the change walks down the subtree, waking or putting
 * to sleep components parent first.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(ObjectStore& store, std::string objectName)
    : name(std::move(objectName)), store_(&store) {
  auto transform = std::make_unique<Transform>();
  transform->owner_ = this;
  // The transform skips Attach, so its owner and awoken flag are set by hand here.
  transform->awoken_ = true;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Components go in reverse order of addition; the transform, added first, goes last.
  while (!components_.empty()) components_.pop_back();
  // A delayed Destroy runs under this object's Id.
  if (Engine* engine = Engine::Current()) engine->routines().StopAllOf(Id());  // a timed destroy
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent, both readings are false, so only the flag changes and no lifecycle
  // call runs.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (!IsLive() || was == now) return;
  if (now)
    HierarchyActivated();
  else
    HierarchyDeactivated();
}

Scene* GameObject::scene() const { return store_->AsScene(); }
bool GameObject::IsLive() const { return store_->IsLive(); }

void GameObject::DontDestroyOnLoad() { transform_->root().gameObject().survivesLoad_ = true; }

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.owner_ = this;
  components_.push_back(std::move(component));
  // Registration precedes waking; a store that is no scene gets neither.
  if (Scene* s = scene()) {
    s->Register(added);
    if (s->IsLive() && activeInHierarchy()) s->Wake(added);
  }
}

void GameObject::RemoveComponent(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c.get() == &component; });
  // Erasing destroys the component; one owned by another object is ignored.
  if (it != components_.end()) components_.erase(it);
}

void GameObject::HierarchyActivated() {
  Scene* s = scene();
  // Index loop: an Awake may add components to its own object.
  for (size_t i = 0; i < components_.size() && activeInHierarchy(); ++i) s->Wake(*components_[i]);
  // Copied, since woken components may reparent objects and alter the live list.
  const std::vector<Transform*> children = transform_->children();
  for (Transform* child : children)
    if (child->gameObject().activeSelf_ && activeInHierarchy()) child->gameObject().HierarchyActivated();
}

void GameObject::HierarchyDeactivated() {
  Scene* s = scene();
  for (size_t i = 0; i < components_.size(); ++i) s->Sleep(*components_[i]);
  const std::vector<Transform*> children = transform_->children();
  // Children with their own flag off were already inactive, so their subtrees are skipped.
  for (Transform* child : children)
    if (child->gameObject().activeSelf_) child->gameObject().HierarchyDeactivated();
}

}  // namespace engine
