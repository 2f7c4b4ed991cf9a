#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// A copy belongs to no object yet and has been through no lifecycle call.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
  if (Engine* engine = Engine::Current()) engine->routines().StopAllOf(Id());
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene* scene = owner_ ? owner_->scene() : nullptr;
  if (!scene || !scene->IsLive() || !owner_->activeInHierarchy() || !awoken_) return;
  if (enabled) {
    scene->Wake(*this);
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Get().routines().Start(std::move(routine), Id()); }

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) Engine::Get().routines().Stop(handle);
  handle = {};
}

void Component::StopAllRoutines() { Engine::Get().routines().StopAllOf(Id()); }

}  // namespace engine
