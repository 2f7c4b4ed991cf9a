// The game's part of the content format: every game component by name, the game's assets, and the
// limits the game's rules place on its scenes and templates (checked by --check-content).
#pragma once

namespace game {

/// Registers every game component and named asset. Call once the engine modules have registered.
void RegisterGameContent();

}  // namespace game
