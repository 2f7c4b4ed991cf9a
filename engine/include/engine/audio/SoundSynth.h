// Sound made by code: the building blocks of synthesised effects (seeded noise, a band pass whose
// centre may move every sample) and the finish every made clip gets (peak-normalised, with a short
// fade-out so that its last sample does not click). The sounds themselves belong to whoever makes
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/RandomStream.h"

namespace engine {

class SoundSynth {
 public:
  /// Every made clip is mono float at this rate.
  static constexpr int kSampleRate = 48000;

  /// Noise from a RandomStream of its own: the same for the same seed, and making sounds never
  /// disturbs the game's random numbers.
  class Noise {
   public:
    explicit Noise(uint64_t seed) : stream_(seed) {}
    /// Uniform in [0, 1].
    double Unit() { return stream_.value(); }
    /// Uniform in [-1, 1].
    double Signed() { return stream_.Range(-1.0f, 1.0f); }

   private:
    RandomStream stream_;
  };

  /// A band-pass biquad (peak gain 1) whose centre may move every sample. Two in a row give skirts
  /// steep enough that a sweep is heard as a pitch rather than as a hiss.
  struct BandPass {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    /// One sample through the filter centred on `centreHz` with quality `q`.
    double Step(double input, double centreHz, double q);
  };

  /// The frames of `seconds` at kSampleRate, at least one.
  static size_t FrameCount(float seconds);
  /// The clip `name` of `samples`: scaled so that its loudest sample is `peak` (0..1), and with
  /// `fadeOut` its last 5 ms faded to silence (a looping clip keeps its end).
  static std::shared_ptr<AudioClip> Finish(const std::string& name, std::vector<double> samples, float peak,
                                           bool fadeOut);
};

}  // namespace engine
