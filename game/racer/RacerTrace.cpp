/*
 * Describes a racer for the trace from its Player and PlayerControls components, looked up afresh
 * on each call, with nothing cached.
 */
#include "racer/RacerTrace.h"

#include "core/Player.h"
#include "engine/core/GameObject.h"
#include "racer/PlayerControls.h"

namespace game {

bool RacerTrace::IsBot(const engine::GameObject& racer) {
  const auto* controls = racer.GetComponent<PlayerControls>();
  return controls && controls->isBot;
}

std::string RacerTrace::Name(const engine::GameObject& racer) {
  // A bot that has no Player component is named "Player" too, since there is no playerName to
  // read.
  const Player* player = racer.GetComponent<Player>();
  return IsBot(racer) && player ? player->playerName : "Player";
}

engine::trace::Fields RacerTrace::Fields(const engine::GameObject& racer) {
  const Player* player = racer.GetComponent<Player>();
  return {{"name", Name(racer)}, {"color", player ? player->color : ""}, {"bot", IsBot(racer)}};
}

}  // namespace game
