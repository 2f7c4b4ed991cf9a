// A button widget: click listeners, traced clicks, and the pressed and disabled looks of Selectable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A click is a pointer press and release both over this button (the hit object or a child of it),
/// while the button is enabled, active, interactable and not inside a non-interactable CanvasGroup.
/// Every click writes `button` {"name": the object's name} to the trace, then runs the listeners.
class Button final : public SelectableOf<Button> {
 public:
  void Describe(Fields& f) override;
  /// Listeners run in the order they were added, on the main thread, inside the UI dispatch. A copy
  /// of the button (Instantiate) starts with none.
  UiEvent onClick;

  /// Traces and runs the click listeners as a click would (also for a non-interactable button).
  void Click();

 protected:
  void OnClick() override { Click(); }
};

}  // namespace engine
