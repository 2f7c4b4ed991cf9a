/*
 * Registers the level generator by name, after the camera's content and what that brings with it.
 */
#include "level/LevelContent.h"

#include "camera/CameraContent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "level/LevelGenerator.h"

namespace game {

void RegisterLevelContent() {
  RegisterCameraContent();
  engine::ComponentRegistry::Register<LevelGenerator>("LevelGenerator");
}

}  // namespace game
