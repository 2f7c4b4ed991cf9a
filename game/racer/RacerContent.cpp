/*
 * Makes the racer template's component types known to the registry by name, after first
 * registering the interface kit and the track content it builds on.
 */
#include "racer/RacerContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiContent.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/KeySteering.h"
#include "racer/LevelPaths.h"
#include "racer/PlayerBody.h"
#include "racer/PlayerControls.h"
#include "racer/RotationBasedOnGround.h"
#include "track/TrackContent.h"

namespace game {

void RegisterRacerContent() {
  using engine::ComponentRegistry;
  engine::RegisterUiContent();
  RegisterTrackContent();
  // The string is the lookup key, independent of the C++ class name, so renaming a class need not
  // change it.
  ComponentRegistry::Register<BodyMover>("BodyMover");
  ComponentRegistry::Register<PlayerControls>("PlayerControls");
  ComponentRegistry::Register<FloatingJoystick>("FloatingJoystick");
  ComponentRegistry::Register<KeySteering>("KeySteering");
  ComponentRegistry::Register<RotationBasedOnGround>("RotationBasedOnGround");
  ComponentRegistry::Register<PlayerBody>("PlayerBody");
  ComponentRegistry::Register<LevelPaths>("LevelPaths");
}

}  // namespace game
