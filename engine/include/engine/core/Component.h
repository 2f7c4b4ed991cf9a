// Behaviours attached to game objects, and the hooks through which the engine calls them.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

/// Throws the std::logic_error of a component whose class `actual` would be copied as `base`.
[[noreturn]] void ThrowSlicedClone(const std::type_info& actual, const std::type_info& base);

class GameObject;
class Transform;
class Scene;
class Collider;    // physics module
struct Collision;  // physics module
class Fields;

/// A pointer event as the UI event system delivers it. Positions are in window pixels from the
/// top-left corner.
struct PointerEventData {
  glm::vec2 position{0};
  glm::vec2 delta{0};  ///< motion since the last event of this press
  glm::vec2 pressPosition{0};
  int pointerId = 0;
};

/// Base of every behaviour. The engine calls the hooks in this order: Awake (when the object is
/// first active), OnEnable, Start (once, before the first frame the component takes part in), then
/// every frame FixedUpdate (zero or more times, per physics step), Update, LateUpdate;
/// OnDisable when disabled or deactivated, OnDestroy when destroyed.
///
/// Copy constructors must stay member-wise: Instantiate copies components with them and remaps the
/// `Ref`s they contain.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  /// Disabling calls OnDisable and stops Update; routines keep running (they stop on deactivation).
  void SetEnabled(bool enabled);
  /// True once OnEnable has run and until OnDisable.
  bool isActiveAndEnabled() const { return enabledCalled_; }

  template <typename T>
  T* GetComponent() const;

  /// Starts a routine owned by this component; it stops when the component is destroyed or its
  /// object deactivated. A member coroutine, or a function or a lambda without captures that takes
  /// what it needs as parameters: `StartRoutine(Blink())` (see Routine.h).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  /// Calls `listener` after each later scene load (see SceneManager::AddLoadedListener) until this
  /// component is destroyed. Returns the id for SceneManager::RemoveLoadedListener.
  int ListenSceneLoaded(std::function<void(Scene&)> listener);

  /// The copy Instantiate makes; use `Behaviour<T>` to get it for free.
  virtual std::unique_ptr<Component> Clone() const = 0;

  /// Lists the public fields (tuning values) once, for loading, dumping and tuning (see Fields.h).
  /// Registered components (ComponentRegistry) are read from and written to content files by it.
  virtual void Describe(Fields& /*fields*/) {}
  /// Runs after a visitor changed the fields of a live component (tuning at run time), so that
  /// what depends on them is brought up to date. Loading happens before a component is live and
  /// does not call it.
  virtual void OnValidate() {}

  // Hooks. Structural changes inside them (spawn, destroy, scene load) are queued by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Physics callbacks, delivered after the step. `other` is valid only during the call.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  /// Pointer callbacks from the UI event system, to the topmost raycast target under the pointer.
  virtual void OnPointerDown(const PointerEventData& /*event*/) {}
  virtual void OnDrag(const PointerEventData& /*event*/) {}
  virtual void OnPointerUp(const PointerEventData& /*event*/) {}
  /// Immediate-mode overlay drawing, after the UI.
  virtual void OnOverlay() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  size_t sceneIndex_ = SIZE_MAX;  // place in the scene's behaviour list
};

/// Base for concrete components: supplies Clone through the copy constructor. Derive every
/// component class from Behaviour of itself: a class deriving from another concrete component
/// would be copied as that component, so Clone refuses it with std::logic_error.
template <typename Derived>
class Behaviour : public Component {
 public:
  std::unique_ptr<Component> Clone() const override {
    if (typeid(*this) != typeid(Derived)) ThrowSlicedClone(typeid(*this), typeid(Derived));
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
