// A button widget: click listeners, an interactable switch, and pressed and disabled looks on its
// target graphic.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A click is a pointer press and release both over this button (the hit object or a child of it),
/// while the button is enabled, active, interactable and not inside a non-interactable CanvasGroup.
/// The press is taken by the topmost raycast target, so a button covered by another one gets nothing.
class Button final : public Behaviour<Button> {
 public:
  void Describe(Fields& f) override;
  bool interactable = true;
  /// The graphic tinted by state; taken from the object's own Image or Text at Awake when unset.
  Ref<Graphic> targetGraphic;
  glm::vec4 normalColor{1, 1, 1, 1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Listeners run in the order they were added, on the main thread, inside the UI dispatch.
  UiEvent onClick;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  /// Enabled, active in the hierarchy, interactable, and every CanvasGroup above is interactable.
  bool IsInteractable() const;
  /// True between a press on this button and its release.
  bool pressed() const { return pressed_; }
  /// Runs the click listeners as a click would (also for a non-interactable button).
  void Click() { onClick.Invoke(); }

 private:
  friend class EventSystem;
  void ApplyTint();
  bool pressed_ = false;
};

}  // namespace engine
