#include "engine/platform/RandomStream.h"

#include <algorithm>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr uint32_t kUnitSteps = (1u << 24) - 1;  // 24 bits: every step is exact in a float

}  // namespace

RandomStream::RandomStream(uint64_t seed, uint64_t stream) {
  // Two rounds of the mixer: neighbouring stream numbers of one seed land far apart.
  uint64_t mix = seed;
  const uint64_t first = SplitMix64(mix);
  mix = first ^ (stream * 0xD1B54A32D192ED03ull);
  Seed(SplitMix64(mix));
}

void RandomStream::Seed(uint64_t seed) {
  seed_ = seed;
  uint64_t state = seed;
  for (uint64_t& word : state_) word = SplitMix64(state);
}

// xoshiro256**: fast, small state, and its output is fixed by its definition rather than by a library.
uint64_t RandomStream::NextBits() {
  uint64_t* s = state_;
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
uint64_t RandomStream::Below(uint64_t span) {
  const uint64_t threshold = (0 - span) % span;  // 2^64 mod span
  for (;;) {
    const uint64_t draw = NextBits();
    if (draw >= threshold) return draw % span;
  }
}

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t(Below(span)));
}

float RandomStream::value() { return float(uint32_t(NextBits() >> 40)) / float(kUnitSteps); }

float RandomStream::Range(float min, float max) {
  const float lo = std::min(min, max);
  const float hi = std::max(min, max);
  const uint32_t step = uint32_t(NextBits() >> 40);
  if (step == kUnitSteps) return hi;
  const double t = double(step) / double(kUnitSteps);
  // Double keeps the product exact enough; the clamp absorbs the last rounding to float.
  return std::clamp(float(double(lo) + (double(hi) - double(lo)) * t), lo, hi);
}

}  // namespace engine
