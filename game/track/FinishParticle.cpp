/*
 * Hands the celebration object's reference to the engine as a named field.
 */
#include "track/FinishParticle.h"

#include "engine/core/FieldCodecs.h"

namespace game {

void FinishParticle::Describe(engine::Fields& f) { f("particles", particles); }

}  // namespace game
