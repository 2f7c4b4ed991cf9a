// One row of a standings table: the widgets a refresh writes into.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class RowPrototype final : public engine::Behaviour<RowPrototype> {
 public:
  /// The row's background: the player's look on the player's row, the others' everywhere else.
  engine::Ref<engine::Image> background;
  /// The racer's colour marker.
  engine::Ref<engine::Image> playerBackground;
  engine::Ref<engine::Text> placeText;
  engine::Ref<engine::Text> playerNameText;
  /// Optional: the racer's colour by name beside the marker, written only while the colour-blind
  /// setting is on (and emptied otherwise).
  engine::Ref<engine::Text> colorNameText;

  void Describe(engine::Fields& f) override;
};

}  // namespace game
