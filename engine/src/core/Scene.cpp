#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// ObjectStore

ObjectStore::~ObjectStore() {
  // Children before parents, so no transform outlives its parent's bookkeeping.
  while (!objects_.empty()) objects_.pop_back();
}

GameObject& ObjectStore::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

std::vector<GameObject*> ObjectStore::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_)
    if (!object->transform().parent()) roots.push_back(object.get());
  return roots;
}

std::unique_ptr<GameObject> ObjectStore::Extract(GameObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

void ObjectStore::Adopt(std::unique_ptr<GameObject> object) {
  object->store_ = this;
  objects_.push_back(std::move(object));
}

// ---------------------------------------------------------------------------------------------
// Scene

namespace {
uint64_t nextSceneSerial = 1;  // scenes are made on the main thread only
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)), serial_(nextSceneSerial++) {}

Scene::~Scene() {
  DestroyAll();
  extensions_.clear();
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (const auto& object : objects_)
    if (object->tag == tag && object->activeInHierarchy()) return object.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_)
    if (object->tag == tag && object->activeInHierarchy()) found.push_back(object.get());
  return found;
}

GameObject* Scene::Find(const std::string& objectName) const {
  for (const auto& object : objects_)
    if (object->name == objectName && object->activeInHierarchy()) return object.get();
  return nullptr;
}

void Scene::Register(Component& component) {
  if (dynamic_cast<Transform*>(&component)) return;
  component.sceneIndex_ = behaviours_.size();
  behaviours_.push_back(&component);
}

void Scene::Unregister(Component& component) {
  if (component.sceneIndex_ < behaviours_.size() && behaviours_[component.sceneIndex_] == &component) {
    behaviours_[component.sceneIndex_] = nullptr;
    needsCompaction_ = true;
  }
  component.sceneIndex_ = SIZE_MAX;
}

void Scene::QueueStart(Component& component) {
  component.startQueued_ = true;
  pendingStarts_.push_back(component.Id());
}

void Scene::Wake(Component& component) {
  if (!component.awoken_) {
    component.awoken_ = true;
    component.Awake();
  }
  if (!component.owner_->activeInHierarchy()) return;  // its Awake deactivated it
  if (component.enabled_ && !component.enabledCalled_) {
    component.enabledCalled_ = true;
    component.OnEnable();
  }
  if (component.enabledCalled_ && !component.started_ && !component.startQueued_) QueueStart(component);
}

void Scene::Sleep(Component& component) {
  if (component.enabledCalled_) {
    component.enabledCalled_ = false;
    component.OnDisable();
  }
  if (Engine* engine = Engine::Current()) engine->routines().StopAllOf(component.Id());
}

void Scene::Activate() {
  live_ = true;
  // Objects created by these Awakes are woken as they are made.
  const size_t count = objects_.size();
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject& object = *objects_[i];
    if (!object.activeInHierarchy()) continue;
    for (size_t c = 0; c < object.components_.size() && object.activeInHierarchy(); ++c)
      Wake(*object.components_[c]);
  }
}

void Scene::RunPendingStarts() {
  // Starts queued by these Starts run in the next frame, as objects spawned now act from then on.
  startingBatch_.clear();
  startingBatch_.swap(pendingStarts_);
  for (size_t i = 0; i < startingBatch_.size(); ++i) {
    // By id: a component destroyed meanwhile reads as absent.
    auto* component = dynamic_cast<Component*>(Object::Find(startingBatch_[i]));
    if (!component) continue;
    component->startQueued_ = false;
    if (!component->enabledCalled_ || component->started_) continue;
    component->started_ = true;
    component->Start();
  }
  startingBatch_.clear();
}

template <typename Fn>
void Scene::ForEachRunning(Fn&& fn) {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = behaviours_[i];
    if (component && component->enabledCalled_ && component->started_) fn(*component);
  }
}

void Scene::RunFixedUpdates() {
  ForEachRunning([](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdates() {
  ForEachRunning([](Component& c) { c.Update(); });
}
void Scene::RunLateUpdates() {
  ForEachRunning([](Component& c) { c.LateUpdate(); });
}
void Scene::RunOverlays() {
  ForEachRunning([](Component& c) { c.OnOverlay(); });
}

void Scene::QueueDestroy(GameObject& object) {
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(object.Id());
}

void Scene::QueueDestroy(Component& component) {
  if (dynamic_cast<Transform*>(&component)) {
    LogError("Destroy: a Transform cannot be destroyed on its own; destroy its game object instead");
    return;
  }
  destroyQueue_.push_back(component.Id());
}

bool Scene::IsDestroyQueued(const Component& component) const {
  if (destroyQueue_.empty()) return false;
  for (const Transform* t = &component.transform(); t; t = t->parent())
    if (t->gameObject().destroyQueued_) return true;
  return std::find(destroyQueue_.begin(), destroyQueue_.end(), component.Id()) != destroyQueue_.end();
}

size_t Scene::FlushDestroys() {
  size_t removed = 0;
  // OnDestroy may queue more destroys; they are handled in this same flush.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* target = Object::Find(destroyQueue_[i]);
    if (auto* object = dynamic_cast<GameObject*>(target)) {
      DestroyNow(*object);
      ++removed;
    } else if (auto* component = dynamic_cast<Component*>(target)) {
      DestroyComponentNow(*component);
    }
  }
  destroyQueue_.clear();
  Compact();
  return removed;
}

void Scene::DestroyComponentNow(Component& component) {
  if (component.enabledCalled_) {
    component.enabledCalled_ = false;
    component.OnDisable();
  }
  if (component.awoken_) component.OnDestroy();
  Unregister(component);
  component.owner_->RemoveComponent(component);
}

void Scene::DestroyNow(GameObject& object) {
  // Only components that had OnEnable get OnDisable, so this is quiet for a scene never made live.
  if (object.activeInHierarchy()) object.HierarchyDeactivated();
  // The whole subtree, parents before children.
  std::vector<GameObject*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->gameObject());
  for (GameObject* member : subtree)
    for (auto& component : member->components_) {
      if (component->awoken_ && component.get() != member->transform_) component->OnDestroy();
      Unregister(*component);
    }
  object.transform().SetParent(nullptr, true);
  // One pass over the store takes the whole subtree out (a track holds a thousand objects; finding
  // each one on its own would be quadratic).
  const std::unordered_set<const GameObject*> members(subtree.begin(), subtree.end());
  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> doomed;
  auto kept = std::stable_partition(objects_.begin(), objects_.end(),
                                    [&](const auto& o) { return members.count(o.get()) == 0; });
  for (auto it = kept; it != objects_.end(); ++it) doomed.emplace(it->get(), std::move(*it));
  objects_.erase(kept, objects_.end());
  // Children before parents: the subtree lists parents first.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) doomed[*it].reset();
}

void Scene::Compact() {
  if (!needsCompaction_) return;
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->sceneIndex_ = i;
  needsCompaction_ = false;
}

void Scene::DestroyAll() {
  for (GameObject* root : Roots()) DestroyNow(*root);
  // What those OnDestroys made was woken and goes the same way; from here on the scene is not
  // live, so anything the next OnDestroys make never wakes and leaves without a hook.
  live_ = false;
  while (!objects_.empty()) {
    std::vector<GameObject*> roots = Roots();
    if (roots.empty()) roots.push_back(objects_.front().get());  // parented outside this scene
    for (GameObject* root : roots) DestroyNow(*root);
  }
  destroyQueue_.clear();
  Compact();
}

void Scene::MoveSurvivorsTo(Scene& next) {
  // The next scene may already hold its own objects (it is built before the old one goes); the
  // survivors go in front of them, in their old order.
  std::vector<std::unique_ptr<GameObject>> objects = std::move(next.objects_);
  std::vector<Component*> behaviours = std::move(next.behaviours_);
  next.objects_.clear();
  next.behaviours_.clear();
  for (GameObject* root : Roots()) {
    if (!root->survivesLoad_) continue;
    std::vector<GameObject*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i)
      for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->gameObject());
    for (GameObject* member : subtree) {
      for (auto& component : member->components_) Unregister(*component);
      next.Adopt(Extract(*member));
      for (auto& component : member->components_) {
        next.Register(*component);
        if (component->startQueued_) next.pendingStarts_.push_back(component->Id());
      }
    }
  }
  for (auto& object : objects) next.objects_.push_back(std::move(object));
  for (Component* component : behaviours) {
    if (!component) continue;
    component->sceneIndex_ = next.behaviours_.size();
    next.behaviours_.push_back(component);
  }
  Compact();
}

// ---------------------------------------------------------------------------------------------
// Template

Template::Template(std::string name) : root_(&CreateObject(std::move(name))) {}

}  // namespace engine
