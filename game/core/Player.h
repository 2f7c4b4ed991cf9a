// On every racer: its colour name and display name.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class Player final : public engine::Behaviour<Player> {
 public:
  /// The colour name ("yellow", "red", ...); set at spawn for bots, the template's for the player.
  std::string color;
  /// The display name; set at spawn for bots (the standings show "Player" for the player).
  std::string playerName;
  bool is_eleminated = false;  ///< nothing reads or writes it: elimination lives in the roster

  void Describe(engine::Fields& f) override;
};

}  // namespace game
