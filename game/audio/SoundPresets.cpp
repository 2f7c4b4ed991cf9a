/*
 * Computes short effects sample by sample from a seeded noise generator and passes each buffer to
 * SoundSynth::Finish at the shared peak. Within a sound the draws come in a fixed order, so adding
 * or moving one changes everything drawn after it. The one-shots shape their own decay or swell,
 * while EngineLoop fits its waves to the buffer so that it can repeat.
 */
#include "audio/SoundPresets.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace game {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = engine::SoundSynth::kSampleRate;
}  // namespace

std::shared_ptr<engine::AudioClip> SoundPresets::CrashBurst(uint64_t seed, float seconds) {
  engine::SoundSynth::Noise noise(seed);
  std::vector<double> samples(engine::SoundSynth::FrameCount(seconds));
  // A fifth of the length, so the rumble falls to e^-5, under 1%, by the end; below 0.1 s the
  // floor of 0.02 takes over.
  const double decay = std::max(0.02, double(seconds) / 5);
  double rumble = 0;
  // One-pole low pass at 150 Hz: at 48 kHz the rumble moves about 2% of the way towards each new
  // noise value.
  const double rumbleCoefficient = 1 - std::exp(-kTwoPi * 150 / kRate);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.002);
    const double white = noise.Signed();
    rumble += rumbleCoefficient * (white - rumble);
    samples[i] = attack * (0.6 * white * std::exp(-t / (decay * 0.5)) + 3.0 * rumble * std::exp(-t / decay));
  }
  return engine::SoundSynth::Finish("CrashBurst", std::move(samples), kPeak, true);
}

std::shared_ptr<engine::AudioClip> SoundPresets::JumpWhoosh(uint64_t seed, float seconds) {
  engine::SoundSynth::Noise noise(seed);
  std::vector<double> samples(engine::SoundSynth::FrameCount(seconds));
  const double duration = double(samples.size()) / kRate;
  engine::SoundSynth::BandPass first, second;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / kRate;
    const double progress = t / duration;
    const double centre = 300 * std::pow(10.0, progress);  // 300 Hz up to 3 kHz
    // Zero at the start, one halfway and back near zero at the end, so the whoosh needs no
    // separate attack or decay.
    const double swell = std::sin(std::numbers::pi * progress);
    samples[i] = second.Step(first.Step(noise.Signed(), centre, 2.0), centre, 2.0) * swell * swell;
  }
  return engine::SoundSynth::Finish("JumpWhoosh", std::move(samples), kPeak, true);
}

std::shared_ptr<engine::AudioClip> SoundPresets::Thud(uint64_t seed, float seconds) {
  engine::SoundSynth::Noise noise(seed);
  std::vector<double> samples(engine::SoundSynth::FrameCount(seconds));
  const double decay = std::max(0.01, double(seconds) / 4);
  const double startHz = 110 + 10 * noise.Signed();
  double phase = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / kRate;
    const double frequency = 45 + (startHz - 45) * std::exp(-t / 0.05);
    // The phase is summed step by step because the frequency keeps falling: from 110 Hz it is near
    // 69 Hz after 0.05 s. Multiplying the current frequency by the time would bend the pitch
    // wrongly.
    phase += kTwoPi * frequency / kRate;
    const double attack = std::min(1.0, t / 0.001);
    samples[i] =
        attack * (std::sin(phase) * std::exp(-t / decay) + 0.3 * noise.Signed() * std::exp(-t / 0.004));
  }
  return engine::SoundSynth::Finish("Thud", std::move(samples), kPeak, true);
}

std::shared_ptr<engine::AudioClip> SoundPresets::EngineLoop(uint64_t seed, float fundamentalHz,
                                                            float seconds) {
  engine::SoundSynth::Noise noise(seed);
  const size_t frames = engine::SoundSynth::FrameCount(seconds);
  // Taken from the whole number of frames, not from `seconds`, so the cycle counts fit the real
  // buffer.
  const double loopSeconds = double(frames) / kRate;
  // Whole cycles of every partial per loop: the waveform at the end continues into the start.
  const double cycles = std::max(1.0, std::round(double(fundamentalHz) * loopSeconds));
  // About seven throbs a second, also rounded to whole cycles: a 1.5 s loop gets 11 rather than
  // 10.5.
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
    // Stops one frame short of 1, which is the same point as 0, so the seam doesn't play a sample
    // twice.
    const double cyclePos = double(i) / double(frames);  // 0..1 over the loop
    double value = 0;
    for (int h = 0; h < kHarmonics; ++h)
      value += amplitude[h] * std::sin(kTwoPi * cycles * (h + 1) * cyclePos + phase[h]);
    samples[i] = value * (1 + 0.25 * std::sin(kTwoPi * throbCycles * cyclePos + throbPhase));
  }
  // No fade at the end here: it would leave a dip at every repeat.
  return engine::SoundSynth::Finish("EngineLoop", std::move(samples), kPeak, false);
}

std::shared_ptr<engine::AudioClip> SoundPresets::UiClick(uint64_t seed) {
  engine::SoundSynth::Noise noise(seed);
  std::vector<double> samples(engine::SoundSynth::FrameCount(0.03f));
  const double toneHz = 2000 * (1 + 0.05 * noise.Signed());
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / kRate;
    // The noise is gone within a few milliseconds and leaves the tone, which has fallen to e^-5 by
    // 0.03 s.
    samples[i] =
        std::sin(kTwoPi * toneHz * t) * std::exp(-t / 0.006) + 0.5 * noise.Signed() * std::exp(-t / 0.0008);
  }
  return engine::SoundSynth::Finish("UiClick", std::move(samples), kPeak, true);
}

}  // namespace game
