/*
 * Switches both looks off before turning the chosen one on, so the two are not active together. An
 * unset look is skipped, which can leave neither shown.
 */
#include "ui/AndroidRateButtonHelper.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"

namespace game {

void AndroidRateButtonHelper::Describe(engine::Fields& f) {
  f("activeState", activeState)("inactiveState", inactiveState);
}

void AndroidRateButtonHelper::refreshState(bool active) {
  if (activeState) activeState->SetActive(false);
  if (inactiveState) inactiveState->SetActive(false);
  if (active && activeState) activeState->SetActive(true);
  if (!active && inactiveState) inactiveState->SetActive(true);
}

}  // namespace game
