/*
 * Hands the ramp's launch speed to the engine as a named field.
 */
#include "track/Jumper.h"

#include "engine/core/FieldCodecs.h"

namespace game {

void Jumper::Describe(engine::Fields& f) { f("jumpPower", jumpPower); }

}  // namespace game
