/*
 * Compares the easing curves with fixed sample points and checks where they begin and end. Rows of
 * a table go one by one through EaseValue, which gets a curve, a time from 0 to 1, an amplitude
 * and a period. A second test runs nine curves at times 0 and 1, leaving the last two arguments
 * out.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

struct EaseCase {
  const char* name;
  Ease ease;
  float t;
  float expected;
  // Rows that stop after `expected` get these defaults. With amplitude 1 and period 0.3,
  // OutElastic at 0.5 gives 1 + 2^-5 * sin(150 degrees) = 1.015625.
  float amplitude = kDefaultElasticAmplitude;
  float period = kDefaultElasticPeriod;
};

// Values worked out by hand from the closed forms.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, 0.25f, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.25f, 0.4375f},
    {"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
    {"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
    {"InSine", Ease::InSine, 0.25f, 0.0761205f},
    {"InSine", Ease::InSine, 0.5f, 0.2928932f},
    {"OutSine", Ease::OutSine, 0.25f, 0.3826834f},
    {"InOutSine", Ease::InOutSine, 0.25f, 0.1464466f},
    {"InOutSine", Ease::InOutSine, 0.5f, 0.5f},
    {"InBack dips below zero", Ease::InBack, 0.25f, -0.0641366f},
    {"InBack", Ease::InBack, 0.5f, -0.0876975f},
    {"OutBack overshoots", Ease::OutBack, 0.5f, 1.0876975f},
    {"OutBack", Ease::OutBack, 0.25f, 0.8174097f},
    {"OutElastic default", Ease::OutElastic, 0.5f, 1.015625f},
    {"OutElastic 1, 0.65", Ease::OutElastic, 0.5f, 0.9962332f, 1.0f, 0.65f},
    {"OutElastic 1, 0.65 early", Ease::OutElastic, 0.25f, 1.1323193f, 1.0f, 0.65f},
    {"OutElastic amplitude 2", Ease::OutElastic, 0.25f, 0.6464466f, 2.0f, 0.3f},
    {"OutElastic amplitude below 1 counts as 1", Ease::OutElastic, 0.5f, 1.015625f, 0.5f, 0.3f},
};

TEST(Ease, SamplePoints) {
  // OutQuad at 0.25, for one, is 1 - 0.75 * 0.75 = 0.4375.
  for (const EaseCase& c : kCases)
    EXPECT_NEAR(EaseValue(c.ease, c.t, c.amplitude, c.period), c.expected, 1e-5f) << c.name << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The list is kept by hand: a new curve is not covered until it is added here.
  for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::OutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine,
                    Ease::InBack, Ease::OutBack, Ease::OutElastic}) {
    EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << int(ease);
    EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << int(ease);
  }
}

}  // namespace
}  // namespace engine
