// Base of the widgets the pointer presses (buttons, toggles, sliders): the interactable switch and
// the normal, pressed and disabled looks on a target graphic.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// The event system presses the nearest Selectable on or above the hit object, when it is
/// interactable, and calls OnClick when the press is released over the same Selectable (the hit
/// object or a child of it). The press is taken by the topmost raycast target, so a widget covered
/// by another one gets nothing.
class Selectable : public Component {
 public:
  bool interactable = true;
  /// The graphic tinted by state; taken from the object's own Image or Text at Awake when unset.
  Ref<Graphic> targetGraphic;
  glm::vec4 normalColor{1, 1, 1, 1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// The fields above, for every selectable's own Describe.
  void Describe(Fields& f) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  /// Enabled, active in the hierarchy, interactable, and every CanvasGroup above is interactable.
  bool IsInteractable() const;
  /// True between a press on this widget and its release.
  bool pressed() const { return press_.pressed; }

 protected:
  /// A press and release over this widget while it is interactable; runs inside the UI dispatch,
  /// after OnPointerUp.
  virtual void OnClick() {}
  void ApplyTint();

 private:
  friend class EventSystem;
  struct PressState {
    bool pressed = false;
  };
  Fresh<PressState> press_;  // a copy made mid-press is not pressed
};

/// Base for concrete selectables: supplies Clone through the copy constructor.
template <typename Derived>
class SelectableOf : public Selectable {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
