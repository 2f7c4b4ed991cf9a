// The game's own sounds, synthesised at start-up: every clip is mono, 48 kHz, and the same on
// every run. Levels are set per clip so that they sit together in the mix without clipping.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace game {

class ClipSynth {
 public:
  /// Every clip the game plays, by asset name: "engine_loop", "crash", "body_hit", "jump",
  /// "boost", "pickup", "countdown_beep", "countdown_go", "click", "win", "lose", "confetti".
  static std::vector<std::shared_ptr<engine::AudioClip>> All();
  /// One clip by name, or nullptr for a name not in the list above.
  static std::shared_ptr<engine::AudioClip> Make(const std::string& name);
  /// The peak each clip is scaled to (0..1): louder for what must cut through the race.
  static float PeakOf(const std::string& name);
};

}  // namespace game
