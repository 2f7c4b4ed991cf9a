#include "engine/platform/Random.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/Options.h"
#include "engine/platform/RandomStream.h"

namespace engine {

namespace {

RandomStream& Shared() {
  static RandomStream stream;
  return stream;
}

}  // namespace

void Random::InitFromOptions() {
  uint64_t chosen = 0;
  if (const long long given = Options::GetInt("seed", -1); given >= 0) {
    chosen = uint64_t(given);
  } else {
    if (Options::Has("seed"))
      LogWarning("random: --seed \"", Options::Get("seed"),
                 "\" is not a number >= 0; seeding from the clock");
    // The clock only picks the seed; everything after it is reproducible with --seed.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    RandomStream mixer(uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    chosen = mixer.NextBits() >> 1;  // fits a long long, so --seed takes it back
  }
  InitState(chosen);
  LogInfo("random seed ", chosen);
}

void Random::InitState(uint64_t seed) { Shared().Seed(seed); }
uint64_t Random::seed() { return Shared().seed(); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }
float Random::value() { return Shared().value(); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }

}  // namespace engine
