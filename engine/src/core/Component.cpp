/*
 * Carries the parts of a component that need the engine: switching it on and off, running routines
 * under its id, and listening for loaded scenes. Routines are tied to the component by Id(), which
 * is how they can be stopped together and why the destructor stops them. The slicing error at the
 * end explains to a game author why a component cannot be cloned.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::string DemangledName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // Falls back to the mangled name when demangling fails. The buffer comes from malloc, hence
  // std::free, which accepts null.
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  return name;
}
}  // namespace

// A copy belongs to no object yet and has been through no lifecycle call.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
  // Without this a routine could resume on a destroyed component.
  if (Engine* engine = Engine::Current()) engine->routines().StopAllOf(Id());
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before any hook runs, so the hooks see the new state.
  enabled_ = enabled;
  Scene* scene = owner_ ? owner_->scene() : nullptr;
  // Before the component is awake in a live, active place only the flag changes, with no hook
  // called; this also covers a component not yet attached, such as one being read from a file.
  if (!scene || !scene->IsLive() || !owner_->activeInHierarchy() || !awoken_) return;
  if (enabled) {
    scene->Wake(*this);
  } else if (enabledCalled_) {
    // Cleared before the hook, so a call back into the component from OnDisable already finds it
    // disabled.
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Get().routines().Start(std::move(routine), Id());
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) Engine::Get().routines().Stop(handle);
  handle = {};
}

void Component::StopAllRoutines() { Engine::Get().routines().StopAllOf(Id()); }

int Component::ListenSceneLoaded(std::function<void(Scene&)> listener) {
  return Engine::Get().scenes().AddLoadedListener(*this, std::move(listener));
}

void ThrowSlicedClone(const std::type_info& actual, const std::type_info& base) {
  const std::string actualName = DemangledName(actual);
  throw std::logic_error(
      "Instantiate: " + actualName + " derives from the component " + DemangledName(base) +
      ", so its copy would be a " + DemangledName(base) + " without " + actualName +
      "'s own fields; derive " + actualName + " from Behaviour<" + actualName +
      "> instead; what the two share can go in a template base (template <typename Self> class "
      "Shared : public Behaviour<Self>)");
}

}  // namespace engine
