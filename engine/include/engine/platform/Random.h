// The one shared random number generator of the game. Deterministic for a given seed.
#pragma once

#include <cstdint>

namespace engine {

/// xoshiro256** seeded through splitmix64, with our own mappings to ranges, so a seed gives the same
/// numbers on every standard library. Main thread only. Before any seeding the seed is 0.
///
/// This is the stream the game's rules draw from, and only they: a draw anywhere else would make a
/// race depend on it. Engine modules and effects use a RandomStream of their own.
class Random {
 public:
  /// Seeds from the "seed" option (--seed N), else from the clock, and logs the seed once, so a run
  /// can be replayed. The application calls it once at start-up.
  static void InitFromOptions();
  /// Reseeds the generator ("--seed N", tests). Does not log.
  static void InitState(uint64_t seed);
  static uint64_t seed();
  /// Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  /// Uniform float in [min, max], both ends included (the ends swap when max < min).
  static float Range(float min, float max);
  /// Uniform float in [0, 1], both ends included (steps of 1 / (2^24 - 1)).
  static float value();
};

}  // namespace engine
