// An on/off switch: a check mark graphic shown while on, and listeners told of every change.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A click (press and release over the toggle, as for a button) flips it. Every click writes
/// `button` {"name": the object's name} to the trace before the value changes.
class Toggle final : public SelectableOf<Toggle> {
 public:
  bool isOn = false;
  /// The check mark: enabled while on, disabled while off. Usually an Image on a child.
  Ref<Graphic> graphic;
  /// Runs with the new value after each change by a click or SetIsOn, in the order added. A copy of
  /// the toggle (Instantiate) starts with none.
  UiEventOf<bool> onValueChanged;

  void Describe(Fields& f) override;
  void Awake() override;
  void LateUpdate() override;

  /// Sets the value; the listeners run when it changes.
  void SetIsOn(bool on);
  /// Sets the value without running the listeners (loading saved settings into the screen).
  void SetIsOnWithoutNotify(bool on);

 protected:
  void OnClick() override;

 private:
  void ShowGraphic();
};

}  // namespace engine
