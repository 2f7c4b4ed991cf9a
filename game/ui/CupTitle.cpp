/*
 * Chooses the title whenever the object is enabled, so the stage values must be current before
 * that.
 */
#include "ui/CupTitle.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/StageInfo.h"

namespace game {

void CupTitle::Describe(engine::Fields& f) { f("stageText", stageText)("cupText", cupText); }

void CupTitle::OnEnable() {
  if (auto* text = GetComponent<engine::Text>())
    text->text = TitleFor(StageInfo::Stage(), StageInfo::StageCount());
}

std::string CupTitle::TitleFor(int stage, int stages) const {
  // Stage 4 of 5 gives 5 >= 5, the cup; a count of 0 keeps the stage text.
  return stages > 0 && stage + 1 >= stages ? cupText : stageText;
}

}  // namespace game
