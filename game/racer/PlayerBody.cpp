// Placeholder behaviour: the field is final; the sound rule is filled in with the racer simulation.
#include "racer/PlayerBody.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldCodecs.h"

namespace game {

void PlayerBody::Describe(engine::Fields& f) { f("crashSound", crashSound); }
void PlayerBody::OnCollisionEnter(const engine::Collision&) {}

}  // namespace game
