/*
 * Hands the finish's spots, viewpoints and next-spot index to the engine as named fields.
 */
#include "track/FinishGates.h"

#include "engine/core/FieldCodecs.h"

namespace game {

void FinishGates::Describe(engine::Fields& f) {
  f("finishSpots", finishSpots)("cameraPoints", cameraPoints)("currentSpot", currentSpot);
}

}  // namespace game
