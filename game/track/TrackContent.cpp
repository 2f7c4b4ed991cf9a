/*
 * Ties the names used in track content to the component types that implement them, after
 * registering the modules those components build on. It has to run before content naming these
 * components is loaded. A new track component needs its include above and a line in the list.
 */
#include "track/TrackContent.h"

#include "core/CoreContent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/fx/FxContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "track/Booster.h"
#include "track/Collectable.h"
#include "track/FinishConfetti.h"
#include "track/FinishGates.h"
#include "track/FinishParticle.h"
#include "track/Grinder.h"
#include "track/GrinderWall.h"
#include "track/Jumper.h"
#include "track/Level.h"
#include "track/MovingSideways.h"
#include "track/MovingVertically.h"
#include "track/MovingWall.h"
#include "track/Rotating.h"
#include "track/SpawnPoint.h"

namespace game {

void RegisterTrackContent() {
  using engine::ComponentRegistry;
  engine::RegisterRenderContent();
  engine::RegisterPhysicsContent();
  engine::RegisterFxContent();
  RegisterCoreContent();
  // The string, not the C++ class name, is what content refers to. A class can be renamed freely
  // while its string stays; changing the string cuts off content already written with the old one.
  ComponentRegistry::Register<Level>("Level");
  ComponentRegistry::Register<SpawnPoint>("SpawnPoint");
  ComponentRegistry::Register<Booster>("Booster");
  ComponentRegistry::Register<Jumper>("Jumper");
  ComponentRegistry::Register<FinishGates>("FinishGates");
  ComponentRegistry::Register<FinishParticle>("FinishParticle");
  ComponentRegistry::Register<Collectable>("Collectable");
  ComponentRegistry::Register<FinishConfetti>("FinishConfetti");
  ComponentRegistry::Register<Grinder>("Grinder");
  ComponentRegistry::Register<GrinderWall>("GrinderWall");
  ComponentRegistry::Register<MovingWall>("MovingWall");
  ComponentRegistry::Register<MovingSideways>("MovingSideways");
  ComponentRegistry::Register<MovingVertically>("MovingVertically");
  ComponentRegistry::Register<Rotating>("Rotating");
}

}  // namespace game
