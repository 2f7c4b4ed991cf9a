/*
 * Registers the row's widget references under their field names; the row itself has no behaviour.
 */
#include "ui/RowPrototype.h"

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void RowPrototype::Describe(engine::Fields& f) {
  f("background", background)("playerBackground", playerBackground)("placeText", placeText);
  f("playerNameText", playerNameText)("colorNameText", colorNameText);
}

}  // namespace game
