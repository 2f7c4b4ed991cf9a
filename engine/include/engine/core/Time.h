// Game time as the components see it: scaled and unscaled deltas, the fixed step, the time scale.
#pragma once

#include <cstdint>

namespace engine {

/// The clock of one engine. Values are in seconds; the static accessors read the current engine's.
struct TimeState {
  double time = 0;                      ///< game time since start, scaled by timeScale
  double unscaledTime = 0;              ///< real time since start (virtual in headless runs)
  double deltaTime = 0;                 ///< game time of this frame (the fixed step inside FixedUpdate)
  double unscaledDeltaTime = 0;         ///< real time of this frame
  double fixedDeltaTime = 1.0 / 60.0;   ///< physics step, usually 1/60
  double timeScale = 1;                 ///< 0 freezes game time, fixed steps, routines and tweens
  double maximumDeltaTime = 1.0 / 3.0;  ///< cap on one frame's game time, so a stall can't explode
  int64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
  double fixedTime = 0;  ///< game time at the current or last fixed step
};

class Time {
 public:
  static float time();
  static float unscaledTime();
  static float deltaTime();  ///< inside FixedUpdate this is fixedDeltaTime, as components expect
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);  ///< scale >= 0
  static float realtimeSinceStartup();
  static int64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static TimeState& State();  ///< the current engine's clock (for engine modules)
};

}  // namespace engine
