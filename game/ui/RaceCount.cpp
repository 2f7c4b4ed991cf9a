/*
 * Writes the level into its label as a 1-based number, so StageInfo::Level() 0 reads "LEVEL 1".
 */
#include "ui/RaceCount.h"

#include <string>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Text.h"
#include "ui/StageInfo.h"

namespace game {

void RaceCount::Describe(engine::Fields& f) { f("levelCountText", levelCountText); }

void RaceCount::UpdateText() {
  if (levelCountText) levelCountText->text = "LEVEL " + std::to_string(StageInfo::Level() + 1);
}

}  // namespace game
