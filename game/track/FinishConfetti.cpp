/*
 * Hides the effects at the start, then reveals them pair by pair through delayed calls.
 */
#include "track/FinishConfetti.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/tween/Tweens.h"

namespace game {

void FinishConfetti::Describe(engine::Fields& f) {
  f("particle_objects", particle_objects);
  f("pairDelay", pairDelay);
}

void FinishConfetti::Start() {
  for (const auto& effect : particle_objects)
    if (effect) effect->SetActive(false);
  // With fewer than six items (content the check rejects) only the complete pairs fire.
  const int pairs = std::min(kPairs, int(particle_objects.size()) / 2);
  // Integer division drops an odd item: five items give two pairs, and the fifth stays off.
  for (int pair = 0; pair < pairs; ++pair) {
    engine::Ref<engine::GameObject> first = particle_objects[2 * pair];
    engine::Ref<engine::GameObject> second = particle_objects[2 * pair + 1];
    // The references are tested again when the call fires, as an effect may be destroyed during
    // the wait.
    engine::Tweens::DelayedCall(*this, pairDelay * float(pair + 1), [first, second] {
      if (first) first->SetActive(true);
      if (second) second->SetActive(true);
    }).SetRealTime();
  }
}

}  // namespace game
