/*
 * Turns presses and drags into a value from 0 to 1 and moves a fill and a handle to match. Pointer
 * positions go through ValueAt to SetValue, which refreshes the visuals and then notifies
 * listeners. The visuals are expressed as anchors, so they follow the parent's size.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
int AxisOf(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

void Slider::Describe(Fields& f) {
  Selectable::Describe(f);
  f("value", value);
  f.Enum("direction", direction,
         {{"LeftToRight", Direction::LeftToRight},
          {"RightToLeft", Direction::RightToLeft},
          {"BottomToTop", Direction::BottomToTop},
          {"TopToBottom", Direction::TopToBottom}});
  f("fillRect", fillRect)("handleRect", handleRect);
}

void Slider::Awake() {
  Selectable::Awake();
  UpdateVisuals();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();  // value is a plain field: data and tuning may set it directly
}

void Slider::OnPointerDown(const PointerEventData& event) {
  if (IsInteractable()) SetValue(ValueAt(event.position));
}

void Slider::OnDrag(const PointerEventData& event) {
  if (IsInteractable()) SetValue(ValueAt(event.position));
}

void Slider::SetValue(float newValue) {
  const float old = value;
  SetValueWithoutNotify(newValue);
  // Compared after clamping: asking for 1.5 when the value is already 1 notifies nobody.
  if (value != old) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
  // NaN would pass through std::clamp unchanged and stay in value.
  if (std::isnan(newValue)) return;
  value = std::clamp(newValue, 0.0f, 1.0f);
  UpdateVisuals();
}

float Slider::ValueAt(const glm::vec2& windowPixel) const {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt) return value;
  const UiFrame frame = rt->Frame();
  const auto local = frame.WindowToLocal(windowPixel, Screen::height());
  const int axis = AxisOf(direction);
  // Where no position can be worked out, the current value is kept.
  if (!local || frame.rect.size[axis] <= 0) return value;
  // Local positions count from the pivot. At width 200 and pivot 0.5, local x 50 gives (50 + 100)
  // / 200 = 0.75, or 0.25 when reversed.
  const float t = std::clamp(((*local)[axis] - frame.rect.min[axis]) / frame.rect.size[axis], 0.0f, 1.0f);
  return Reversed(direction) ? 1 - t : t;
}

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction);
  const float v = std::clamp(value, 0.0f, 1.0f);
  const float at = Reversed(direction) ? 1 - v : v;
  if (RectTransform* fill = fillRect.Get()) {
    // RightToLeft at 0.3 puts the edge at 0.7 and fills from 0.7 to 1.
    fill->anchorMin[axis] = Reversed(direction) ? at : 0;
    fill->anchorMax[axis] = Reversed(direction) ? 1 : at;
    // Only the slider's axis is touched; offsets across it stay as designed.
    fill->anchoredPosition[axis] = 0;
    fill->sizeDelta[axis] = 0;
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->anchorMin[axis] = handle->anchorMax[axis] = at;
    handle->anchoredPosition[axis] = 0;
  }
}

}  // namespace engine
