// Placeholder behaviour, filled in with the racer simulation.
#include "racer/RotationBasedOnGround.h"

namespace game {

void RotationBasedOnGround::Start() {}
void RotationBasedOnGround::FixedUpdate() {}

}  // namespace game
