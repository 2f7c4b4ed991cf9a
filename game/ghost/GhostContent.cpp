/*
 * Makes BestRunGhost known to the component registry by name, after registering the level and boot
 * content.
 */
#include "ghost/GhostContent.h"

#include "boot/BootContent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "ghost/BestRunGhost.h"
#include "level/LevelContent.h"

namespace game {

void RegisterGhostContent() {
  RegisterLevelContent();
  RegisterBootContent();
  engine::ComponentRegistry::Register<BestRunGhost>("BestRunGhost");
}

}  // namespace game
