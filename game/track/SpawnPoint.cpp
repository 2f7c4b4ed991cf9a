/*
 * Disables only the mesh renderer at start, so the object stays active; without a renderer nothing
 * happens.
 */
#include "track/SpawnPoint.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void SpawnPoint::Describe(engine::Fields& f) { f("taken", taken); }

void SpawnPoint::Start() {
  if (auto* marker = GetComponent<engine::MeshRenderer>()) marker->SetEnabled(false);
}

}  // namespace game
