// The game's part of the content format: every game component by name, the game's assets, and the
// limits the game's rules place on its scenes and templates (checked by --check-content).
#pragma once

namespace game {

/// Registers the engine modules' components and assets, then every game component and named asset
/// and the game's content checks. Repeating it changes nothing.
void RegisterGameContent();

}  // namespace game
