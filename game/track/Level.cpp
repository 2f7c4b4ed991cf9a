/*
 * Registers the spawn points as named fields.
 */
#include "track/Level.h"

#include "engine/core/FieldCodecs.h"

namespace game {

void Level::Describe(engine::Fields& f) {
  f("botSpawnPoints", botSpawnPoints)("playerSpawnPoint", playerSpawnPoint);
}

}  // namespace game
