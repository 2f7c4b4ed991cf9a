/*
 * Keeps a mark graphic enabled exactly while the toggle is on. A click goes through SetIsOn, which
 * stores the new state, updates the mark and then tells listeners; Awake and LateUpdate repeat the
 * mark update.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace engine {

void Toggle::Describe(Fields& f) {
  Selectable::Describe(f);
  f("isOn", isOn)("graphic", graphic);
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  ShowGraphic();  // isOn is a plain field: data and tuning may set it directly
}

void Toggle::SetIsOn(bool on) {
  // Setting the value it already has ends here, so listeners hear only real changes.
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::OnClick() {
  trace::Write("button", {{"name", gameObject().name}});
  SetIsOn(!isOn);
}

void Toggle::ShowGraphic() {
  if (Graphic* mark = graphic.Get(); mark && mark->enabled() != isOn) mark->SetEnabled(isOn);
}

}  // namespace engine
