// The title over the win picture: a cleared stage, or on the tournament's last stage the cup won.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

/// Sets the Text on its own object each time the win picture is shown.
class CupTitle final : public engine::Behaviour<CupTitle> {
 public:
  std::string stageText = "STAGE CLEARED!";
  std::string cupText = "CUP WON!";

  void Describe(engine::Fields& f) override;
  void OnEnable() override;
  /// The text for the stage just raced (0-based) of a tournament of `stages`.
  std::string TitleFor(int stage, int stages) const;
};

}  // namespace game
