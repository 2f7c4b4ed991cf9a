#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace engine {

void Button::Click() {
  // Traced before the listeners run, so the press precedes whatever it causes in the trace.
  trace::Write("button", {{"name", gameObject().name}});
  onClick.Invoke();
}

void Button::Describe(Fields& f) { Selectable::Describe(f); }

}  // namespace engine
