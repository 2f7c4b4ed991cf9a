#include "engine/platform/Random.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/Options.h"

namespace engine {

namespace {

struct Generator {
  uint64_t seed = 0;
  uint64_t s[4] = {};
  bool seeded = false;
};

Generator& TheGenerator() {
  static Generator generator;
  return generator;
}

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void Seed(Generator& generator, uint64_t seed) {
  generator.seed = seed;
  uint64_t state = seed;
  for (uint64_t& word : generator.s) word = SplitMix64(state);
  generator.seeded = true;
}

// xoshiro256**: fast, small state, and its output is fixed by its definition rather than by a library.
uint64_t Next() {
  Generator& g = TheGenerator();
  if (!g.seeded) Seed(g, 0);
  uint64_t* s = g.s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

// Uniform in [0, span) without modulo bias: draws that fall in the short last block are redrawn.
uint64_t Below(uint64_t span) {
  const uint64_t threshold = (0 - span) % span;  // 2^64 mod span
  for (;;) {
    const uint64_t draw = Next();
    if (draw >= threshold) return draw % span;
  }
}

constexpr uint32_t kUnitSteps = (1u << 24) - 1;  // 24 bits: every step is exact in a float

}  // namespace

void Random::InitFromOptions() {
  uint64_t chosen = 0;
  if (const long long given = Options::GetInt("seed", -1); given >= 0) {
    chosen = uint64_t(given);
  } else {
    if (Options::Has("seed"))
      LogWarning("random: --seed \"", Options::Get("seed"), "\" is not a number >= 0; seeding from the clock");
    // The clock only picks the seed; everything after it is reproducible with --seed.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    uint64_t mix = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    chosen = SplitMix64(mix) >> 1;  // fits a long long, so --seed takes it back
  }
  InitState(chosen);
  LogInfo("random seed ", chosen);
}

void Random::InitState(uint64_t seed) { Seed(TheGenerator(), seed); }

uint64_t Random::seed() { return TheGenerator().seed; }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t(Below(span)));
}

float Random::value() { return float(uint32_t(Next() >> 40)) / float(kUnitSteps); }

float Random::Range(float min, float max) {
  const float lo = std::min(min, max);
  const float hi = std::max(min, max);
  const uint32_t step = uint32_t(Next() >> 40);
  if (step == kUnitSteps) return hi;
  const double t = double(step) / double(kUnitSteps);
  // Double keeps the product exact enough; the clamp absorbs the last rounding to float.
  return std::clamp(float(double(lo) + (double(hi) - double(lo)) * t), lo, hi);
}

}  // namespace engine
