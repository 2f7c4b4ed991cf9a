// The racers' part of the content format: every component of the racer template.
#pragma once

namespace game {

/// Registers the track elements' content, the engine's interface kit (the joystick is a widget)
/// and the racer's components. Repeating it changes nothing.
void RegisterRacerContent();

}  // namespace game
