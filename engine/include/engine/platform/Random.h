// The one shared random number generator of the game. Deterministic for a given seed.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  /// Reseeds the generator ("--seed N", tests).
  static void InitState(uint64_t seed);
  static uint64_t seed();
  /// Uniform integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  /// Uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Uniform float in [0, 1].
  static float value();
};

}  // namespace engine
