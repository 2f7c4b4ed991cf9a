// Placeholder behaviour: the fields are final; the input rules are filled in with the racer simulation.
#include "racer/FloatingJoystick.h"

#include "engine/core/FieldCodecs.h"
#include "engine/ui/RectTransform.h"

namespace game {

void FloatingJoystick::Describe(engine::Fields& f) {
  f.Enum("axisOptions", axisOptions,
         {{"Both", AxisOptions::Both}, {"Horizontal", AxisOptions::Horizontal}, {"Vertical", AxisOptions::Vertical}});
  f("background", background)("handle", handle);
}

void FloatingJoystick::Start() {}
void FloatingJoystick::OnPointerDown(const engine::PointerEventData&) {}
void FloatingJoystick::OnDrag(const engine::PointerEventData&) {}
void FloatingJoystick::OnPointerUp(const engine::PointerEventData&) {}
void FloatingJoystick::FeedDrag(const glm::vec2&) {}
void FloatingJoystick::Release() { input_ = {}; }

}  // namespace game
