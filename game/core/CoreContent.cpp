/*
 * Ties component types to the names that content files refer to them by, with the game's sound
 * registered first.
 */
#include "core/CoreContent.h"

#include "audio/GameAudio.h"
#include "core/Fader.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "core/Player.h"
#include "core/TrackCatalogue.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

void RegisterCoreContent() {
  using engine::ComponentRegistry;
  RegisterGameAudio();
  // The string is what content is matched against, so changing one means changing the files that
  // use it.
  ComponentRegistry::Register<MainController>("MainController");
  ComponentRegistry::Register<GlobalParams>("GlobalParams");
  ComponentRegistry::Register<Fader>("Fader");
  ComponentRegistry::Register<Player>("Player");
  ComponentRegistry::Register<TrackCatalogue>("TrackCatalogue");
}

}  // namespace game
