// Scenes and templates: containers that own game objects. A scene runs; a template is data.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

/// Owns game objects in creation order. The hierarchy lives in their transforms.
class ObjectStore {
 public:
  ObjectStore() = default;
  virtual ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  /// A new active object, a root or a child of `parent` (which must belong to this store).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);

  /// Every object, roots and children, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> Roots() const;

  virtual bool IsLive() const { return false; }
  virtual Scene* AsScene() { return nullptr; }

 protected:
  friend class GameObject;
  friend class Scene;
  std::unique_ptr<GameObject> Extract(GameObject& object);
  void Adopt(std::unique_ptr<GameObject> object);
  std::vector<std::unique_ptr<GameObject>> objects_;
};

/// Per-scene state of an engine module (the physics world, the renderer's lists).
class SceneExtension {
 public:
  virtual ~SceneExtension() = default;
};

/// A running scene: its objects get lifecycle calls, every frame, in creation order.
class Scene final : public ObjectStore {
 public:
  explicit Scene(std::string name);
  ~Scene() override;

  const std::string& name() const { return name_; }
  /// A number no other scene of this process has, not even a later load of the same name: work
  /// that belongs to no object (owner-less routines, untargeted tweens) ends with its scene by it.
  uint64_t serial() const { return serial_; }
  bool IsLive() const override { return live_; }
  Scene* AsScene() override { return this; }

  /// First active object with the tag, in creation order, or nullptr.
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  /// First active object with the name, or nullptr.
  GameObject* Find(const std::string& name) const;
  template <typename T>
  T* FindObjectOfType() const {
    for (const auto& object : objects_)
      if (object->activeInHierarchy())
        if (auto* found = object->GetComponent<T>()) return found;
    return nullptr;
  }

  /// The scene's instance of an engine module's state, made on first use.
  template <typename T>
  T& Extension() {
    for (auto& [type, extension] : extensions_)
      if (type == typeid(T)) return static_cast<T&>(*extension);
    extensions_.emplace_back(typeid(T), std::make_unique<T>(*this));
    return static_cast<T&>(*extensions_.back().second);
  }
  template <typename T>
  T* FindExtension() const {
    for (auto& [type, extension] : extensions_)
      if (type == typeid(T)) return static_cast<T*>(extension.get());
    return nullptr;
  }

  // Frame-loop entry points (Engine only).
  /// Makes the scene live: Awake and OnEnable of every active object, in creation order.
  void Activate();
  void RunPendingStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void RunOverlays();
  /// Queued destroys take effect; returns the number of objects removed.
  size_t FlushDestroys();
  void QueueDestroy(GameObject& object);
  void QueueDestroy(Component& component);
  /// True from the Destroy of the component, of its object or of an ancestor of its object until the
  /// destroy takes effect (callbacks later in the same frame use it to leave doomed objects alone).
  bool IsDestroyQueued(const Component& component) const;
  /// Destroys every object at once (scene unload); survivors are extracted first by the caller.
  /// Objects that OnDestroy makes meanwhile are destroyed too, and those made after the scene
  /// stopped being live are never woken, so the teardown always ends.
  void DestroyAll();
  /// Moves the objects marked to survive loads (roots and their subtrees) into `next`, ahead of
  /// `next`'s own objects, so they keep running first as they did.
  void MoveSurvivorsTo(Scene& next);

 private:
  friend class GameObject;
  friend class Component;
  friend class Engine;
  void Register(Component& component);
  void Unregister(Component& component);
  void QueueStart(Component& component);
  /// Brings a component of an active object up to date: Awake, OnEnable, Start queued.
  void Wake(Component& component);
  /// OnDisable and routines stopped, for a component whose object went inactive.
  void Sleep(Component& component);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Compact();
  template <typename Fn>
  void ForEachRunning(Fn&& fn);

  std::string name_;
  uint64_t serial_;
  bool live_ = false;
  std::vector<Component*> behaviours_;  // every component but transforms, in order of addition
  std::vector<ObjectId> pendingStarts_;
  std::vector<ObjectId> startingBatch_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneExtension>>> extensions_;
  bool needsCompaction_ = false;
};

/// An object template (a prefab): a hierarchy that is read like an object and copied by Instantiate.
class Template final : public ObjectStore {
 public:
  /// A template with a new empty root object of that name (code-built templates).
  explicit Template(std::string name);
  /// A template whose root is made later with SetRoot (content files).
  Template() = default;
  GameObject& root() { return *root_; }
  const GameObject& root() const { return *root_; }
  bool hasRoot() const { return root_ != nullptr; }
  /// Makes one of the template's own objects its root.
  void SetRoot(GameObject& root) { root_ = &root; }

 private:
  GameObject* root_ = nullptr;
};

}  // namespace engine
