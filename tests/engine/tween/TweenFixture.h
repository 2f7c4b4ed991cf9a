// A fresh engine with an empty running scene and one object to animate, on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace engine::testing {

inline constexpr float kNear = 1e-4f;

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() {
    engine.scenes().Register("Test", [](Scene&) {});
    engine.scenes().Load("Test");
    engine.scenes().ApplyPendingLoad();
  }
  /// `n` frames of 1/60 s.
  void Frames(int n) { engine.RunFrames(n); }
  /// Whole seconds of frames: 60 per second.
  void Seconds(double seconds) { Frames(int(seconds * 60 + 0.5)); }
  GameObject& MakeObject(const char* name = "mover") { return engine.scene().CreateObject(name); }

  Engine engine;
};

}  // namespace engine::testing
