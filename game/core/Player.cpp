/*
 * Lists the racer's three fields for the engine, by name.
 */
#include "core/Player.h"

#include "engine/core/FieldCodecs.h"

namespace game {

void Player::Describe(engine::Fields& f) {
  f("color", color)("playerName", playerName)("is_eleminated", is_eleminated);
}

}  // namespace game
