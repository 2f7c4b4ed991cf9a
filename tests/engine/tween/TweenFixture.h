// The shared engine fixture as the tween suites use it, and their tolerance for eased values.
#pragma once

#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace engine::testing {

inline constexpr float kNear = 1e-4f;

using TweenFixture = EngineFixture;

}  // namespace engine::testing
