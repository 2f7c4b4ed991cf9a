#include "audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "audio/SoundPresets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"

namespace game {

namespace {

constexpr double kRate = engine::SoundSynth::kSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A generator of our own (splitmix64): sounds never draw from the game's random numbers.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed ^ 0xD1B54A32D192ED03ull) {}
  double Signed() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) * (2.0 / 9007199254740992.0) - 1;
  }

 private:
  uint64_t state_;
};

struct Clip {
  std::vector<double> samples;
  explicit Clip(double seconds) : samples(size_t(std::max(1.0, std::round(seconds * kRate))), 0.0) {}
  size_t size() const { return samples.size(); }
  double Seconds() const { return double(samples.size()) / kRate; }
};

// A note on a few partials with a fast attack and an exponential tail, added into `clip`.
void AddNote(Clip& clip, double start, double length, double hz, double gain,
             std::initializer_list<double> partials, double decay) {
  const size_t first = size_t(start * kRate);
  const size_t count = size_t(length * kRate);
  for (size_t i = 0; i < count && first + i < clip.size(); ++i) {
    const double t = double(i) / kRate;
    const double envelope =
        std::min(1.0, t / 0.004) * std::exp(-t / decay) * std::min(1.0, (length - t) / 0.01);
    double value = 0;
    int h = 1;
    for (double weight : partials) value += weight * std::sin(kTwoPi * hz * h++ * t);
    clip.samples[first + i] += gain * envelope * value;
  }
}

// One-pole low pass, so noise turns into rumble or hiss as its cut-off moves.
struct LowPass {
  double y = 0;
  double Step(double x, double cutoffHz) {
    y += (1 - std::exp(-kTwoPi * cutoffHz / kRate)) * (x - y);
    return y;
  }
};

// At the clip's level in the mix, its last few milliseconds faded (unless it loops).
std::shared_ptr<engine::AudioClip> Finish(const std::string& name, std::vector<double> samples, bool loops) {
  return engine::SoundSynth::Finish(name, std::move(samples), ClipSynth::PeakOf(name), !loops);
}

// The presets' effects, under the game's names and levels.
std::shared_ptr<engine::AudioClip> Rename(const std::string& name,
                                          const std::shared_ptr<engine::AudioClip>& made, bool loops) {
  std::vector<double> samples(size_t(made->samples()));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = made->SampleAt(int64_t(i));
  return Finish(name, std::move(samples), loops);
}

// A rocket's boost: a rising saw-like roar through an opening filter over a hiss.
std::shared_ptr<engine::AudioClip> Boost() {
  Noise noise(21);
  Clip clip(0.7);
  LowPass tone, hiss;
  double phase = 0;
  for (size_t i = 0; i < clip.size(); ++i) {
    const double t = double(i) / kRate, p = t / clip.Seconds();
    const double hz = 140 + 520 * p * p;
    phase += hz / kRate;
    const double saw = 2 * (phase - std::floor(phase)) - 1;
    const double swell = std::min(1.0, t / 0.05) * (1 - p) * (1 - p) * 1.2 + 0.0;
    clip.samples[i] =
        swell * (0.8 * tone.Step(saw, 600 + 3000 * p) + 0.5 * hiss.Step(noise.Signed(), 2500 + 4000 * p));
  }
  return Finish("boost", clip.samples, false);
}

// A collectable: two bright bell notes a fifth apart.
std::shared_ptr<engine::AudioClip> Pickup() {
  Clip clip(0.32);
  AddNote(clip, 0.0, 0.12, 1318.5, 0.8, {1.0, 0.35, 0.12}, 0.06);
  AddNote(clip, 0.07, 0.25, 1975.5, 1.0, {1.0, 0.3, 0.1}, 0.09);
  return Finish("pickup", clip.samples, false);
}

// Countdown: a short round beep for each number, a brighter, longer chord for "go".
std::shared_ptr<engine::AudioClip> CountdownBeep() {
  Clip clip(0.18);
  AddNote(clip, 0, 0.18, 659.25, 1.0, {1.0, 0.25, 0.15, 0.05}, 0.08);
  return Finish("countdown_beep", clip.samples, false);
}

std::shared_ptr<engine::AudioClip> CountdownGo() {
  Clip clip(0.55);
  for (double hz : {1318.5, 1661.2, 1975.5}) AddNote(clip, 0, 0.55, hz, 0.6, {1.0, 0.3, 0.1}, 0.22);
  return Finish("countdown_go", clip.samples, false);
}

// A stage won: a rising major arpeggio ending on a held chord.
std::shared_ptr<engine::AudioClip> Win() {
  Clip clip(1.25);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int i = 0; i < 4; ++i)
    AddNote(clip, 0.11 * i, i == 3 ? 1.0 : 0.3, notes[i], 0.8, {1.0, 0.4, 0.2, 0.08}, i == 3 ? 0.35 : 0.12);
  AddNote(clip, 0.33, 0.9, 659.25, 0.35, {1.0, 0.3}, 0.3);
  AddNote(clip, 0.33, 0.9, 783.99, 0.35, {1.0, 0.3}, 0.3);
  return Finish("win", clip.samples, false);
}

// A stage lost: three falling notes on a muted, drooping tone.
std::shared_ptr<engine::AudioClip> Lose() {
  Clip clip(1.2);
  LowPass muffle;
  const double notes[] = {392.0, 311.13, 261.63};
  for (int n = 0; n < 3; ++n) {
    const double start = 0.22 * n, length = n == 2 ? 0.75 : 0.24;
    double phase = 0;
    for (size_t i = 0; i < size_t(length * kRate); ++i) {
      const size_t at = size_t(start * kRate) + i;
      if (at >= clip.size()) break;
      const double t = double(i) / kRate;
      const double droop = n == 2 ? 1 - 0.06 * std::min(1.0, t / 0.6) : 1;
      phase += notes[n] * droop / kRate;
      const double saw = 2 * (phase - std::floor(phase)) - 1;
      const double envelope =
          std::min(1.0, t / 0.01) * std::exp(-t / (n == 2 ? 0.4 : 0.15)) * std::min(1.0, (length - t) / 0.02);
      clip.samples[at] += envelope * muffle.Step(saw, 900);
    }
  }
  return Finish("lose", clip.samples, false);
}

// Confetti: a handful of small pops at different pitches, spread over half a second.
std::shared_ptr<engine::AudioClip> Confetti() {
  Noise noise(33);
  Clip clip(0.7);
  const double pops[][2] = {{0.0, 1800},  {0.07, 2600}, {0.16, 1400}, {0.22, 3200},
                            {0.31, 2100}, {0.42, 2900}, {0.5, 1600}};
  for (const auto& pop : pops) {
    engine::SoundSynth::BandPass band;
    const size_t first = size_t(pop[0] * kRate);
    for (size_t i = 0; i < size_t(0.06 * kRate) && first + i < clip.size(); ++i) {
      const double t = double(i) / kRate;
      clip.samples[first + i] +=
          band.Step(noise.Signed(), pop[1], 3.0) * std::min(1.0, t / 0.0008) * std::exp(-t / 0.012) * 3;
    }
  }
  return Finish("confetti", clip.samples, false);
}

struct Recipe {
  const char* name;
  float peak;
  std::function<std::shared_ptr<engine::AudioClip>()> make;
};

const std::vector<Recipe>& Recipes() {
  using P = SoundPresets;
  // Peaks: the engine hum sits under everything (it never stops); impacts and the stings lead.
  static const std::vector<Recipe> recipes = {
      {"engine_loop", 0.35f, [] { return Rename("engine_loop", P::EngineLoop(14, 84), true); }},
      {"crash", 0.8f, [] { return Rename("crash", P::CrashBurst(11), false); }},
      {"body_hit", 0.6f, [] { return Rename("body_hit", P::Thud(13), false); }},
      {"jump", 0.65f, [] { return Rename("jump", P::JumpWhoosh(12), false); }},
      {"boost", 0.32f, Boost},
      {"pickup", 0.4f, Pickup},
      {"countdown_beep", 0.45f, CountdownBeep},
      {"countdown_go", 0.5f, CountdownGo},
      {"click", 0.3f, [] { return Rename("click", P::UiClick(15), false); }},
      {"win", 0.5f, Win},
      {"lose", 0.5f, Lose},
      {"confetti", 0.65f, Confetti},
  };
  return recipes;
}

}  // namespace

float ClipSynth::PeakOf(const std::string& name) {
  for (const Recipe& recipe : Recipes())
    if (name == recipe.name) return recipe.peak;
  return 0.5f;
}

std::shared_ptr<engine::AudioClip> ClipSynth::Make(const std::string& name) {
  for (const Recipe& recipe : Recipes())
    if (name == recipe.name) return recipe.make();
  return nullptr;
}

std::vector<std::shared_ptr<engine::AudioClip>> ClipSynth::All() {
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  for (const Recipe& recipe : Recipes()) clips.push_back(recipe.make());
  return clips;
}

}  // namespace game
