/*
 * Works out the combined effect of the groups on an object and all its ancestors. Alphas multiply,
 * so 0.5 inside 0.5 gives 0.25, while a single enabled group that is not interactable blocks
 * everything below it. Disabled groups are ignored.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"

namespace engine {

float CanvasGroup::AlphaOf(const GameObject& object) {
  float alpha = 1;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (const auto* group : t->gameObject().GetComponents<CanvasGroup>())
      if (group->enabled()) alpha *= group->alpha;
  return alpha;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (const auto* group : t->gameObject().GetComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return false;
  return true;
}

void CanvasGroup::Describe(Fields& f) {
  f("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
