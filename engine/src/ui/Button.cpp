#include "engine/ui/Button.h"
#include "engine/core/FieldCodecs.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
  pressed_ = false;
  if (Graphic* graphic = targetGraphic.Get()) graphic->stateTint = normalColor;
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableOf(gameObject());
}

void Button::ApplyTint() {
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) return;
  graphic->stateTint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::Describe(Fields& f) {
  f("interactable", interactable)("targetGraphic", targetGraphic);
  f("normalColor", normalColor)("pressedColor", pressedColor)("disabledColor", disabledColor);
}

}  // namespace engine
