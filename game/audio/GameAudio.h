// The game's sound assets: its mixer and the clips it synthesises, named for the content files.
#pragma once

namespace game {

/// The group under "Player" that carries the player's engine hum alone ("Master/Player/Engine").
inline constexpr const char* kPlayerEngineGroup = "Engine";

/// The mixer "Main" ("Master" with "Player" and "Enemy" under it, "Engine" under "Player" with
/// "RocketPitch" exposed as its pitch) and every clip of ClipSynth by its name ("crash", "jump", "body_hit",
/// "engine_loop", "boost", "pickup", "countdown_beep", "countdown_go", "click", "win", "lose",
/// "confetti"). Idempotent.
void RegisterGameAudio();

}  // namespace game
