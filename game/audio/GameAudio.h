// The game's sound assets: its mixer and the clips it synthesises, named for the content files.
#pragma once

namespace game {

/// The mixer "Main" (groups "Master", "Player" and "Enemy" under it, "RocketPitch" exposed as the
/// pitch of "Player") and every clip the game plays, by name ("crash", "jump", "body_hit",
/// "engine_loop", "click", ...). Idempotent.
void RegisterGameAudio();

}  // namespace game
