/*
 * Adds the tier watcher to the component registry after the race core's content, so that content
 * can name it.
 */
#include "graphics/GraphicsContent.h"

#include "core/CoreContent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "graphics/GraphicsTierWatch.h"

namespace game {

void RegisterGraphicsContent() {
  RegisterCoreContent();
  engine::ComponentRegistry::Register<GraphicsTierWatch>("GraphicsTierWatch");
}

}  // namespace game
