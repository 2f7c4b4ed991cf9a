/*
 * Turns a tween's progress t, from 0 to 1, into an eased fraction, with one formula per curve. The
 * elastic curve can pass 1 before it settles, so a caller that needs a bounded result must clamp
 * it.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float OutElastic(float t, float amplitude, float period) {
  // The ends are returned exactly, because the decaying swing only comes close to 1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (period <= 0) period = kDefaultElasticPeriod;
  // Below 1 the curve could not reach the target on its first swing; the shift makes it start at 0.
  float shift;
  if (amplitude < 1) {
    amplitude = 1;
    // At t = 0 this gives sin(-pi / 2) = -1, and -1 + 1 = 0.
    shift = period / 4;
  } else {
    shift = period / (2 * kPi) * std::asin(1 / amplitude);
  }
  return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - shift) * (2 * kPi) / period) + 1;
}

}  // namespace

float EaseValue(Ease ease, float t, float amplitude, float period) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      // At t = 0.5 this is -0.5 * -1.5 = 0.75, past halfway early on.
      return -t * (t - 2);
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InBack:
      return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    case Ease::OutElastic:
      return OutElastic(t, amplitude, period);
  }
  return t;
}

}  // namespace engine
