// The engine service that steps the active scene's physics world in the fixed-step phase.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

/// Made by the first physics component enabled on an engine (or `engine.Service<PhysicsSystem>()`).
/// Its FramePhase::PhysicsStep hook steps the active scene's PhysicsWorld by fixedDeltaTime after
/// every FixedUpdate pass, and moves the physics components of objects that survive a scene load
/// into the new scene's world.
class PhysicsSystem final : public EngineService {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

 private:
  Engine& engine_;
  int hookId_ = 0;
  int loadedListenerId_ = 0;
};

}  // namespace engine
