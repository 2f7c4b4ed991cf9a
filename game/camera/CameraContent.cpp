/*
 * Registers the racer content first, then the two camera components, under the names by which
 * content refers to them.
 */
#include "camera/CameraContent.h"

#include "camera/BotFade.h"
#include "camera/CameraFollow.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "racer/RacerContent.h"

namespace game {

void RegisterCameraContent() {
  RegisterRacerContent();
  engine::ComponentRegistry::Register<CameraFollow>("CameraFollow");
  engine::ComponentRegistry::Register<BotFade>("BotFade");
}

}  // namespace game
