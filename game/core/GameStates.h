// Where a stage is: built and waiting for the first tap, or being played.
#pragma once

namespace game {

/// Paused is part of the game's vocabulary but nothing enters it: pausing a running game is the
/// engine's suspension (the pause panel, a lost window focus), which leaves the state alone.
enum class GameStates { ReadyToPlay = 0, Playing = 1, Paused = 2 };

}  // namespace game
