// A random number stream with its own state, for everything that must not move the game's shared one.
#pragma once

#include <cstdint>

namespace engine {

/// The generator and the mappings of Random (xoshiro256** seeded through splitmix64), as a value
/// with its own state. The game's rules draw from Random; effects, decoration and synthesised sounds
/// draw from a stream of their own, so that a visual change never changes a race. Copying a stream
/// copies its position: the copy goes on with the same numbers.
class RandomStream {
 public:
  /// The stream of seed 0.
  RandomStream() : RandomStream(0) {}
  /// The stream Random gives after `Random::InitState(seed)`.
  explicit RandomStream(uint64_t seed) { Seed(seed); }
  /// Stream number `stream` of a seed: a sequence of its own for each number, the same on every run.
  /// Used to give each of many effects its own numbers from one seed (the game's, for instance).
  RandomStream(uint64_t seed, uint64_t stream);

  /// Starts over from a seed.
  void Seed(uint64_t seed);
  /// The seed the stream started from (for a numbered stream, the mixed one).
  uint64_t seed() const { return seed_; }

  /// Uniform integer in [min, max); returns min when max <= min.
  int Range(int min, int max);
  /// Uniform float in [min, max], both ends included (the ends swap when max < min).
  float Range(float min, float max);
  /// Uniform float in [0, 1], both ends included (steps of 1 / (2^24 - 1)).
  float value();
  /// The next 64 raw bits.
  uint64_t NextBits();

 private:
  uint64_t Below(uint64_t span);
  uint64_t seed_ = 0;
  uint64_t state_[4] = {};
};

}  // namespace engine
