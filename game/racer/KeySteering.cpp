#include "racer/KeySteering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/PlayerControls.h"

namespace game {

namespace {
constexpr float kStraight = 0.05f;  // degrees off straight that count as back
}

void KeySteering::Describe(engine::Fields& f) {
  f("keyHeading", keyHeading)("turnRate", turnRate)("returnRate", returnRate);
}

float KeySteering::HeldSide() {
  using engine::Input;
  using engine::Key;
  const bool left = Input::GetKey(Key::Left), right = Input::GetKey(Key::Right);
  return left == right ? 0.0f : (right ? 1.0f : -1.0f);
}

void KeySteering::Update() {
  const auto* controls = GetComponent<PlayerControls>();
  FloatingJoystick* joystick = controls ? controls->joystick.Get() : nullptr;
  const auto* mover = GetComponent<BodyMover>();
  if (!controls || controls->isBot || !controls->enabled() || !joystick || (mover && mover->finished)) return;
  const float side = HeldSide();
  // A finger on the control steers by its own drags; the keys do not fight it.
  if (engine::Input::GetMouseButton(0) && side == 0) {
    live_.steering = false;
    return;
  }
  if (side == 0 && !live_.steering) return;

  const float limit = std::min(keyHeading, controls->maxRotationAngle);
  const float goal = side * limit;
  const float yaw = PlayerControls::GetNotAbsoluteRotation(transform().localEulerAngles().y);
  const float error = engine::DeltaAngle(yaw, goal);
  if (side == 0 && std::fabs(error) < kStraight) {
    // Straight again: the thumb is off the control.
    live_.steering = false;
    joystick->Release();
    return;
  }
  live_.steering = true;
  // The turn of one physics step, at most the rate allows; the input is that turn in units of the
  // racer's degrees per step, and the drag that gives it is the input in half-widths.
  const float rate = side != 0 ? turnRate : returnRate;
  const float most = rate * engine::Time::fixedDeltaTime();
  const float turn = std::clamp(error, -most, most);
  const float perStep = controls->sideMoveMultiplier > 0 ? controls->sideMoveMultiplier : 1;
  const float input = std::clamp(turn / perStep, -1.0f, 1.0f);
  joystick->FeedDrag({input * joystick->HalfWidthPixels(), 0});
}

}  // namespace game
