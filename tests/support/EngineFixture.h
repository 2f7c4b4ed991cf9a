// The fixture every engine and game suite starts from: a fresh engine with an empty running scene,
// stepped on the virtual clock. Needs the core module only; the input, interface and physics
// fixtures beside it add what their suites need.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::testing {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() {
    engine.scenes().Register("Test", [](Scene&) {});
    engine.scenes().Load("Test");
    engine.scenes().ApplyPendingLoad();
  }

  Scene& scene() { return engine.scene(); }
  GameObject& MakeObject(const std::string& name = "object", Transform* parent = nullptr) {
    return scene().CreateObject(name, parent);
  }

  /// `n` frames of 1/60 s.
  void Frames(int n) { engine.RunFrames(n); }
  /// Seconds of 1/60 s frames, rounded to whole frames. Inside a test body this hides the routine
  /// wait of the same name: write `engine::Seconds` there.
  void Seconds(double seconds) { Frames(int(seconds * 60 + 0.5)); }

  std::vector<std::string> log;  // declared before the engine so it outlives it: OnDestroy may log
  Engine engine;
};

}  // namespace engine::testing
