/*
 * Shows a control's state by writing a tint to its target graphic. The tint is set in Awake and
 * refreshed in LateUpdate, which picks up changes to plain fields and parent groups; OnDisable
 * clears the press and restores the normal colour.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Describe(Fields& f) {
  f("interactable", interactable)("targetGraphic", targetGraphic);
  f("normalColor", normalColor)("pressedColor", pressedColor)("disabledColor", disabledColor);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::OnDisable() {
  press_.pressed = false;
  if (Graphic* graphic = targetGraphic.Get()) graphic->stateTint = normalColor;
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableOf(gameObject());
}

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) return;
  // Disabled wins over pressed, even during a press.
  graphic->stateTint = !IsInteractable() ? disabledColor : press_.pressed ? pressedColor : normalColor;
}

}  // namespace engine
