#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddHook(FramePhase::PhysicsStep, [this] {
    if (auto* world = engine_.scene().FindExtension<PhysicsWorld>())
      world->Step(float(engine_.time().fixedDeltaTime));
  });
  // Objects kept across a load leave the old scene's world with it; they join the new one here.
  loadedListenerId_ =
      engine_.scenes().AddLoadedListener([](Scene& scene) { PhysicsWorld::AdoptSurvivors(scene); });
}

PhysicsSystem::~PhysicsSystem() {
  engine_.RemoveHook(hookId_);
  engine_.scenes().RemoveLoadedListener(loadedListenerId_);
}

}  // namespace engine
