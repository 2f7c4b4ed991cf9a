// A node of the scene graph: a name, a tag, an active flag, a Transform and its components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class ObjectStore;
class Scene;

class GameObject final : public Object {
 public:
  /// Made by ObjectStore::CreateObject (scenes and templates), never directly.
  GameObject(ObjectStore& store, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  /// The id content files give this object, so references can name it "#id" (empty for most).
  std::string fileId;
  /// The resource path of the template this object was placed from inside a content file (a
  /// booster placed on a track); empty for objects described in place. Dumps write it back as a
  /// template reference.
  std::string templatePath;

  Transform& transform() const { return *transform_; }
  bool CompareTag(const std::string& t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its ancestors are active.
  bool activeInHierarchy() const;
  /// Calls OnEnable/OnDisable on every component of the subtree whose effective state changes.
  void SetActive(bool active);

  /// The scene this object lives in, or nullptr for an object of a template.
  Scene* scene() const;
  ObjectStore& store() const { return *store_; }
  /// True for objects of a running scene; template objects never get lifecycle calls.
  bool IsLive() const;

  /// Adds a component. On a live, active object its Awake and OnEnable run at once; `init` runs
  /// before them, so fields can be set first.
  template <typename T, typename Init>
  T& AddComponent(Init&& init) {
    auto component = std::make_unique<T>();
    T& ref = *component;
    init(ref);
    Attach(std::move(component));
    return ref;
  }
  template <typename T>
  T& AddComponent() {
    return AddComponent<T>([](T&) {});
  }
  /// Adds a component made elsewhere (a copy of a template's), with the same lifecycle calls.
  void Attach(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    return found;
  }
  /// Depth first, this object first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children())
      if (auto* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (auto* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Keeps the object (a root) alive across scene loads.
  void DontDestroyOnLoad();
  bool survivesSceneLoad() const { return survivesLoad_; }

 private:
  friend class ObjectStore;
  friend class Scene;
  friend class Component;
  friend class Transform;
  void RemoveComponent(Component& component);
  void HierarchyActivated();
  void HierarchyDeactivated();
  template <typename T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    for (Transform* child : transform_->children())
      child->gameObject().CollectInChildren(found, includeInactive);
  }

  ObjectStore* store_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool survivesLoad_ = false;
  bool destroyQueued_ = false;
};

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
