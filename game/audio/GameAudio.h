// The game's sound for the content files: its mixer, the clips it synthesises and the one-shot
// sound component.
#pragma once

namespace game {

/// The group under "Player" that carries the player's engine hum alone ("Master/Player/Engine").
inline constexpr const char* kPlayerEngineGroup = "Engine";

/// The mixer "Main" ("Master" with "Player" and "Enemy" under it, "Engine" under "Player" with
/// "RocketPitch" exposed as its pitch) and every clip of ClipSynth by its name ("crash", "jump", "body_hit",
/// "engine_loop", "boost", "pickup", "countdown_beep", "countdown_go", "click", "win", "lose",
/// "confetti"), the engine's audio components and the Sound component. Idempotent.
void RegisterGameAudio();

}  // namespace game
