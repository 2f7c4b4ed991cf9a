/*
 * Builds short mono sound effects from arithmetic and seeded noise instead of from recordings.
 * Each generator fills a buffer of doubles at whatever level is handy, then hands it to Finish,
 * which fades the end when asked, scales the result and makes the clip. Noise comes from one
 * stream in a fixed order, so adding or moving a draw changes how an existing seed sounds.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/platform/RandomStream.h"

namespace engine {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = SoundSynth::kSampleRate;
// Every sound ends on a short fade so that its last sample doesn't click.
constexpr double kEndFadeSeconds = 0.005;

// Sounds come out the same on every run and never draw from the game's random numbers.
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

size_t FrameCount(float seconds) {
  // Never returns 0, even for a zero or negative length, so callers may divide by the frame count
  // or by the duration made from it.
  return size_t(std::max(1.0, std::round(std::max(0.0f, seconds) * kRate)));
}

std::shared_ptr<AudioClip> Finish(const char* name, std::vector<double>& samples, bool fadeOut) {
  if (fadeOut) {
    // The last sample is multiplied by 0 and the gain rises going backwards from there. A clip
    // shorter than the fade is faded over its whole length.
    const size_t fade = std::min(samples.size(), size_t(kEndFadeSeconds * kRate));
    for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= double(i) / double(fade);
  }
  double peak = 0;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  // Measured after the fade, so the loudest sample that remains lands on kPeak. A silent buffer
  // stays silent instead of dividing by zero.
  const double scale = peak > 0 ? SoundSynth::kPeak / peak : 0;
  std::vector<float> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = float(samples[i] * scale);
  return AudioClip::FromFloat(name, std::move(out), 1, SoundSynth::kSampleRate);
}

// A band-pass biquad (peak gain 1) whose centre may move every sample. Two in a row give skirts
// steep enough that the sweep is heard as a rising pitch rather than as a hiss.
struct BandPass {
  // The last two inputs and outputs. Each filter in a chain needs its own copy, starting from zero
  // for each sound.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Step(double input, double centreHz, double q) {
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
};
}  // namespace

std::shared_ptr<AudioClip> SoundSynth::CrashBurst(uint64_t seed, float seconds) {
  Noise noise(seed);
  std::vector<double> samples(FrameCount(seconds));
  // A 0.5 s burst decays with a time constant of 0.1 s. The floor keeps very short or zero lengths
  // from dividing by zero below.
  const double decay = std::max(0.02, double(seconds) / 5);
  double rumble = 0;
  // Coefficient of a one-pole low-pass at 150 Hz, which leaves only the low part of the same white
  // noise.
  const double rumbleCoefficient = 1 - std::exp(-kTwoPi * 150 / kRate);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.002);
    const double white = noise.Signed();
    rumble += rumbleCoefficient * (white - rumble);
    samples[i] = attack * (0.6 * white * std::exp(-t / (decay * 0.5)) + 3.0 * rumble * std::exp(-t / decay));
  }
  return Finish("CrashBurst", samples, true);
}

std::shared_ptr<AudioClip> SoundSynth::JumpWhoosh(uint64_t seed, float seconds) {
  Noise noise(seed);
  std::vector<double> samples(FrameCount(seconds));
  const double duration = double(samples.size()) / kRate;
  BandPass first, second;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / kRate;
    const double progress = t / duration;
    // The exponent moves evenly, so the pitch rises by equal ratios: halfway through, the centre
    // is about 949 Hz, not 1650 Hz.
    const double centre = 300 * std::pow(10.0, progress);  // 300 Hz up to 3 kHz
    const double swell = std::sin(std::numbers::pi * progress);
    samples[i] = second.Step(first.Step(noise.Signed(), centre, 2.0), centre, 2.0) * swell * swell;
  }
  return Finish("JumpWhoosh", samples, true);
}

std::shared_ptr<AudioClip> SoundSynth::Thud(uint64_t seed, float seconds) {
  Noise noise(seed);
  std::vector<double> samples(FrameCount(seconds));
  const double decay = std::max(0.01, double(seconds) / 4);
  // Between 100 and 120 Hz, so seeds differ slightly in pitch; the loop then lets it fall towards
  // 45 Hz.
  const double startHz = 110 + 10 * noise.Signed();
  double phase = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / kRate;
    const double frequency = 45 + (startHz - 45) * std::exp(-t / 0.05);
    // The phase is summed step by step because the frequency changes; computing it as frequency
    // times time would bend the pitch wrongly.
    phase += kTwoPi * frequency / kRate;
    const double attack = std::min(1.0, t / 0.001);
    samples[i] =
        attack * (std::sin(phase) * std::exp(-t / decay) + 0.3 * noise.Signed() * std::exp(-t / 0.004));
  }
  return Finish("Thud", samples, true);
}

std::shared_ptr<AudioClip> SoundSynth::EngineLoop(uint64_t seed, float fundamentalHz, float seconds) {
  Noise noise(seed);
  const size_t frames = FrameCount(seconds);
  const double loopSeconds = double(frames) / kRate;
  // Whole cycles of every partial per loop: the waveform at the end continues into the start.
  const double cycles = std::max(1.0, std::round(double(fundamentalHz) * loopSeconds));
  // Rounding shifts the rate a little: a 1.3 s loop would hold 9.1 throbs at 7 Hz and gets 9,
  // about 6.92 Hz.
  const double throbCycles = std::max(1.0, std::round(7.0 * loopSeconds));
  constexpr int kHarmonics = 8;
  double amplitude[kHarmonics], phase[kHarmonics];
  for (int h = 0; h < kHarmonics; ++h) {
    amplitude[h] = (0.7 + 0.6 * noise.Unit()) / (h + 1);
    phase[h] = kTwoPi * noise.Unit();
  }
  const double throbPhase = kTwoPi * noise.Unit();
  std::vector<double> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double cyclePos = double(i) / double(frames);  // 0..1 over the loop
    double value = 0;
    for (int h = 0; h < kHarmonics; ++h)
      value += amplitude[h] * std::sin(kTwoPi * cycles * (h + 1) * cyclePos + phase[h]);
    samples[i] = value * (1 + 0.25 * std::sin(kTwoPi * throbCycles * cyclePos + throbPhase));
  }
  // No end fade here: it would dip the volume at each repeat and break the seam.
  return Finish("EngineLoop", samples, false);
}

std::shared_ptr<AudioClip> SoundSynth::UiClick(uint64_t seed) {
  Noise noise(seed);
  std::vector<double> samples(FrameCount(0.03f));
  const double toneHz = 2000 * (1 + 0.05 * noise.Signed());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / kRate;
    samples[i] =
        std::sin(kTwoPi * toneHz * t) * std::exp(-t / 0.006) + 0.5 * noise.Signed() * std::exp(-t / 0.0008);
  }
  return Finish("UiClick", samples, true);
}

}  // namespace engine
