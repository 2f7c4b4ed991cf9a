// Sound effects made by code: noise bursts, sweeps, thuds, seamless engine loops and clicks.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Every clip is mono float at kSampleRate, peak-normalised to kPeak, and the same for the same
/// arguments (the seed starts a RandomStream of its own, so making sounds never disturbs the game's
/// random numbers).
class SoundSynth {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr float kPeak = 0.8f;

  /// A crash: a sharp noise burst with a low rumble, decaying exponentially over `seconds`.
  static std::shared_ptr<AudioClip> CrashBurst(uint64_t seed, float seconds = 0.7f);
  /// A jump: band-passed noise whose centre sweeps up from ~300 Hz to ~3 kHz, swelling and fading.
  static std::shared_ptr<AudioClip> JumpWhoosh(uint64_t seed, float seconds = 0.45f);
  /// A body hitting the ground: a falling low sine (~110 to ~45 Hz) with a short noise click.
  static std::shared_ptr<AudioClip> Thud(uint64_t seed, float seconds = 0.3f);
  /// A rocket engine hum for a looping source: harmonics of `fundamentalHz` with a slow throb.
  /// The clip is a whole number of cycles of every partial, so it loops without a seam; the
  /// fundamental is rounded so that holds (90 Hz over 1 s stays 90 Hz).
  static std::shared_ptr<AudioClip> EngineLoop(uint64_t seed, float fundamentalHz = 90, float seconds = 1);
  /// A short interface click (a few milliseconds of a decaying ~2 kHz tone with a noise tick).
  static std::shared_ptr<AudioClip> UiClick(uint64_t seed);
};

}  // namespace engine
