/*
 * Refreshes the finish block on request from StageInfo, so the stage and its result must be
 * settled before the call.
 */
#include "ui/FinishTable.h"

#include <string>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/StageInfo.h"
#include "ui/WinRaceProgressBar.h"

namespace game {

void FinishTable::Describe(engine::Fields& f) {
  f("stagesText", stagesText)("WinRaceProgressBar", WinRaceProgressBar)("winImage", winImage)("loseImage",
                                                                                              loseImage);
}

void FinishTable::UpdateFinishTable() {
  if (stagesText) stagesText->text = "STAGE " + std::to_string(StageInfo::Stage() + 1);
  // The field has the same name as the component class and hides it inside this class, hence the
  // game:: qualifier in the lookup.
  if (engine::GameObject* points = WinRaceProgressBar.Get())
    if (auto* bar = points->GetComponent<game::WinRaceProgressBar>()) bar->UpdatePoints();
  // Read once so that the two pictures get opposite states.
  const bool won = StageInfo::Won();
  if (winImage) winImage->SetActive(won);
  if (loseImage) loseImage->SetActive(!won);
}

}  // namespace game
