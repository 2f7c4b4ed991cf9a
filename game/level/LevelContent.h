// The level assembly's part of the content format.
#pragma once

namespace game {

/// Registers the camera's content (and so everything a stage is made of below the interface) and
/// the level generator. Repeating it changes nothing.
void RegisterLevelContent();

}  // namespace game
