// The race core's part of the content format: its components by the names the files use.
#pragma once

namespace game {

/// Registers the game's sound (RegisterGameAudio) and the components of the race core. Repeating
/// it changes nothing.
void RegisterCoreContent();

}  // namespace game
