// The limits the game's rules place on its content, checked by --check-content: what the race
// reads without checking at run time must be there in the data.
#pragma once

namespace game {

/// Adds the game's checks to the content checks: the stage scene's colour lists and racer
/// template, every track's spawn points, finish, finish spots and bot paths, and wherever they
/// sit, grinders that can release walls and confetti with its three pairs.
void AddGameChecks();

}  // namespace game
