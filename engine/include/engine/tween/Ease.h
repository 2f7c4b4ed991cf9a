// Easing curves: how a tween's progress in [0, 1] maps onto the share of the change applied.
#pragma once

namespace engine {

/// The curves the game uses. A tween that names none uses OutQuad; a sequence runs on Linear.
enum class Ease {
  Linear,
  OutQuad,
  OutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutElastic,
};

/// Overshoot of the back curves (about 10 % past the end).
inline constexpr float kBackOvershoot = 1.70158f;
/// Amplitude and period of OutElastic when a tween names none.
inline constexpr float kDefaultElasticAmplitude = 1.0f;
inline constexpr float kDefaultElasticPeriod = 0.3f;

/// The eased share for progress `t` in [0, 1]; 0 at 0 and 1 at 1 for every curve, in between
/// the back and elastic curves leave [0, 1]. `amplitude` and `period` (a share of the duration)
/// shape OutElastic only; an amplitude below 1 counts as 1, a period of 0 or less as the default.
float EaseValue(Ease ease, float t, float amplitude = kDefaultElasticAmplitude,
                float period = kDefaultElasticPeriod);

}  // namespace engine
