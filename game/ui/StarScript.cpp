/*
 * Switches a star between its two looks by turning both off and then one on, so the two are not
 * active together at any step, and either may be unset.
 */
#include "ui/StarScript.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"

namespace game {

void StarScript::Describe(engine::Fields& f) {
  f("index", index)("activeState", activeState)("inactiveState", inactiveState);
}

void StarScript::refreshState(bool active) {
  if (activeState) activeState->SetActive(false);
  if (inactiveState) inactiveState->SetActive(false);
  if (active && activeState) activeState->SetActive(true);
  if (!active && inactiveState) inactiveState->SetActive(true);
}

}  // namespace game
