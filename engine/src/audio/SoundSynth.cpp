/*
 * Offers the steps for building a clip from computed samples: a filter fed one sample at a time, a
 * conversion from seconds to a frame count, and a finish that fades, normalises and converts to
 * float. Samples stay in double until that finish.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = SoundSynth::kSampleRate;
constexpr double kEndFadeSeconds = 0.005;
}  // namespace

// A two-pole filter: each output depends on the two previous inputs and outputs, so every signal
// needs its own BandPass, fed in order. q divides and must not be 0.
double SoundSynth::BandPass::Step(double input, double centreHz, double q) {
  const double w = kTwoPi * centreHz / kRate;
  const double alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  const double output = (alpha * input - alpha * x2 + 2 * std::cos(w) * y1 - (1 - alpha) * y2) / a0;
  x2 = x1;
  x1 = input;
  y2 = y1;
  y1 = output;
  return output;
}

// Negative lengths count as 0, and the result is at least 1 frame.
size_t SoundSynth::FrameCount(float seconds) {
  return size_t(std::max(1.0, std::round(std::max(0.0f, seconds) * kRate)));
}

std::shared_ptr<AudioClip> SoundSynth::Finish(const std::string& name, std::vector<double> samples,
                                              float peak, bool fadeOut) {
  if (fadeOut) {
    // The fade is capped at the clip's length; i = 0 is the last sample, which becomes exactly 0.
    const size_t fade = std::min(samples.size(), size_t(kEndFadeSeconds * kRate));
    for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= double(i) / double(fade);
  }
  double loudest = 0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  // Silence has no peak to scale to; 0 avoids dividing by zero.
  const double scale = loudest > 0 ? peak / loudest : 0;
  std::vector<float> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = float(samples[i] * scale);
  return AudioClip::FromFloat(name, std::move(out), 1, kSampleRate);
}

}  // namespace engine
