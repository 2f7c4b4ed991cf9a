#include "racer/FloatingJoystick.h"

#include "core/MainController.h"
#include "core/RaceEvents.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

bool WaitingForPlay() {
  const MainController* controller = MainController::mainController();
  return controller && controller->currentGameState == GameStates::ReadyToPlay;
}

}  // namespace

void FloatingJoystick::Describe(engine::Fields& f) {
  f.Enum("axisOptions", axisOptions,
         {{"Both", AxisOptions::Both},
          {"Horizontal", AxisOptions::Horizontal},
          {"Vertical", AxisOptions::Vertical}});
  f("background", background)("handle", handle);
}

void FloatingJoystick::Start() { ShowBackground(false); }

void FloatingJoystick::ShowBackground(bool shown) {
  if (engine::RectTransform* rect = background.Get()) rect->gameObject().SetActive(shown);
}

float FloatingJoystick::HalfWidthPixels() const {
  const engine::RectTransform* rect = background.Get();
  if (!rect) return 0;
  const engine::UiFrame frame = rect->Frame();
  return frame.rect.size.x * frame.scale.x * 0.5f;
}

void FloatingJoystick::OnPointerDown(const engine::PointerEventData& event) {
  if (WaitingForPlay()) RaceEvents::Announce(PlayRequested{});
  ShowBackground(false);
  if (engine::RectTransform* rect = background.Get()) {
    // The background's anchored position that puts its pivot under the press.
    const engine::UiFrame parent = engine::RectTransform::FrameOf(
        rect->transform().parent() ? rect->transform().parent()->gameObject() : rect->gameObject());
    const glm::vec2 yUp(event.position.x, float(engine::Screen::height()) - event.position.y);
    const glm::vec2 local = (yUp - parent.origin) / glm::max(parent.scale, glm::vec2(1e-6f));
    const glm::vec2 anchorMin = parent.rect.min + rect->anchorMin * parent.rect.size;
    const glm::vec2 anchorMax = parent.rect.min + rect->anchorMax * parent.rect.size;
    rect->anchoredPosition = local - (anchorMin + (anchorMax - anchorMin) * rect->pivot);
  }
  if (engine::RectTransform* knob = handle.Get()) knob->anchoredPosition = glm::vec2(0);
  // A press handed over by the interface rather than by the pointer (a synthetic one at the
  // origin) must not become the reference of a finger that is already down elsewhere: the next
  // drag would read the whole distance as a full-strength swerve.
  live_.center = engine::Input::GetMouseButton(0) ? engine::Input::mousePosition() : event.position;
}

void FloatingJoystick::OnDrag(const engine::PointerEventData& event) {
  SetInputFromDrag(event.position - live_.center);
  live_.center = event.position;
}

void FloatingJoystick::OnPointerUp(const engine::PointerEventData&) { Release(); }

void FloatingJoystick::FeedDrag(const glm::vec2& pixels) { SetInputFromDrag(pixels); }

void FloatingJoystick::Release() {
  ShowBackground(false);
  live_.input = glm::vec2(0);
}

void FloatingJoystick::SetInputFromDrag(const glm::vec2& drag) {
  const float half = HalfWidthPixels();
  glm::vec2 input(0);
  if (half > 0) {
    const float length = glm::length(drag);
    input = length > half ? drag / length : drag / half;
  }
  // Window pixels grow downwards; the input's y points up, as the joystick is drawn.
  input.y = -input.y;
  if (axisOptions == AxisOptions::Horizontal) input.y = 0;
  if (axisOptions == AxisOptions::Vertical) input.x = 0;
  live_.input = input;
}

}  // namespace game
