/*
 * Grows an object from scale zero to targetScale along a curve that overshoots. Play finds or adds
 * the component and restarts it; Update then advances the clock and applies Evaluate until the
 * duration is over.
 */
#include "engine/ui/PopIn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

float OutBack(float t, float overshoot) {
  const float u = t - 1;
  return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

float OutElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  if (period <= 0) period = 0.3f;
  float phase = period / 4;  // with amplitude 1 the first swing starts at the curve's start
  // asin needs an argument of at most 1, so smaller amplitudes are raised to 1. Either phase makes
  // the curve start at 0.
  if (amplitude > 1)
    phase = period / kTwoPi * std::asin(1 / amplitude);
  else
    amplitude = 1;
  return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - phase) * kTwoPi / period) + 1;
}

}  // namespace

PopIn& PopIn::Play(GameObject& object, PopInCurve curve, float duration) {
  PopIn* popIn = object.GetComponent<PopIn>();
  if (!popIn) popIn = &object.AddComponent<PopIn>();
  popIn->curve = curve;
  popIn->duration = duration;
  popIn->Restart();
  // Activated after Restart has zeroed the scale, so the object does not appear at its old size
  // first.
  object.SetActive(true);
  return *popIn;
}

void PopIn::Restart() {
  elapsed_ = 0;
  playing_ = true;
  transform().SetLocalScale(glm::vec3(0));
}

float PopIn::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return curve == PopInCurve::OutBack ? OutBack(t, overshoot) : OutElastic(t, amplitude, period);
}

void PopIn::Update() {
  if (!playing_) return;
  elapsed_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  const float growing = elapsed_ - delay;
  if (growing < 0) return;
  if (duration <= 0 || growing >= duration) {
    transform().SetLocalScale(targetScale);
    // Cleared before the callback, otherwise a Restart made inside it would be undone.
    playing_ = false;
    if (onComplete) {
      const auto callback = onComplete;  // the callback may restart the pop-in
      callback();
    }
    return;
  }
  transform().SetLocalScale(targetScale * Evaluate(growing / duration));
}

}  // namespace engine
