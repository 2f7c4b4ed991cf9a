/*
 * Pops the stage label in after a delay and later fades it out through its CanvasGroup.
 */
#include "ui/RoundIndication.h"

#include <string>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PopIn.h"
#include "engine/ui/Text.h"
#include "ui/Fade.h"
#include "ui/GameSettings.h"
#include "ui/StageInfo.h"

namespace game {

void RoundIndication::Describe(engine::Fields& f) {
  f("stageText", stageText);
  f("showDelay", showDelay)("popIn", popIn)("fadeOut", fadeOut);
}

void RoundIndication::ShowIndication() {
  engine::Tweens::DelayedCall(*this, showDelay, [this] {
    // Written when the delay ends, so the number is the stage at the moment of showing.
    UpdateRound();
    engine::PopIn(gameObject(), engine::Ease::OutBack, GameSettings::PopInDuration(popIn));
  }).SetRealTime();
}

void RoundIndication::HideIndication() {
  auto* group = GetComponent<engine::CanvasGroup>();
  // Without a CanvasGroup the label simply stays visible.
  if (!group) return;
  Fade::Group(*group, 0, fadeOut);
}

void RoundIndication::UpdateRound() {
  // Stages count from 0, so stage 0 reads "STAGE 1".
  if (stageText) stageText->text = "STAGE " + std::to_string(StageInfo::Stage() + 1);
}

}  // namespace game
