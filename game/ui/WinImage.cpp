/*
 * Registers the win picture's two object references under their field names.
 */
#include "ui/WinImage.h"

#include "engine/core/FieldCodecs.h"

namespace game {

void WinImage::Describe(engine::Fields& f) {
  f("cupImage", cupImage)("cupRoundBackground", cupRoundBackground);
}

}  // namespace game
