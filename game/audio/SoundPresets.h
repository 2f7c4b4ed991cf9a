// The game's synthesised effects made from the engine's building blocks: a crash, a jump's whoosh,
// a body's thud, a rocket engine's hum and an interface click. ClipSynth names them and sets their
// levels in the mix.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace game {

/// Every clip is mono float at SoundSynth::kSampleRate, peak-normalised to kPeak, and the same for
/// the same arguments (the seed starts a noise of its own).
class SoundPresets {
 public:
  static constexpr float kPeak = 0.8f;

  /// A crash: a sharp noise burst with a low rumble, decaying exponentially over `seconds`.
  static std::shared_ptr<engine::AudioClip> CrashBurst(uint64_t seed, float seconds = 0.7f);
  /// A jump: band-passed noise whose centre sweeps up from ~300 Hz to ~3 kHz, swelling and fading.
  static std::shared_ptr<engine::AudioClip> JumpWhoosh(uint64_t seed, float seconds = 0.45f);
  /// A body hitting the ground: a falling low sine (~110 to ~45 Hz) with a short noise click.
  static std::shared_ptr<engine::AudioClip> Thud(uint64_t seed, float seconds = 0.3f);
  /// A rocket engine hum for a looping source: harmonics of `fundamentalHz` with a slow throb.
  /// The clip is a whole number of cycles of every partial, so it loops without a seam; the
  /// fundamental is rounded so that holds (90 Hz over 1 s stays 90 Hz).
  static std::shared_ptr<engine::AudioClip> EngineLoop(uint64_t seed, float fundamentalHz = 90,
                                                       float seconds = 1);
  /// A short interface click (a few milliseconds of a decaying ~2 kHz tone with a noise tick).
  static std::shared_ptr<engine::AudioClip> UiClick(uint64_t seed);
};

}  // namespace game
