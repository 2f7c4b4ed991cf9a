/*
 * Hands the speed pad's four boost settings to the engine as named fields.
 */
#include "track/Booster.h"

#include "engine/core/FieldCodecs.h"

namespace game {

void Booster::Describe(engine::Fields& f) {
  f("boostDuration", boostDuration)("boostSpeed", boostSpeed)("instantBoost", instantBoost);
  f("permanentBoostStrength", permanentBoostStrength);
}

}  // namespace game
