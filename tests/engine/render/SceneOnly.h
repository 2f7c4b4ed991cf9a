// An engine with an empty running scene and no graphics, for the renderer's maths and bookkeeping.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::testing {

class SceneOnly : public ::testing::Test {
 protected:
  SceneOnly() {
    engine.scenes().Register("Test", [](Scene&) {});
    engine.scenes().Load("Test");
    engine.scenes().ApplyPendingLoad();
  }
  Scene& scene() { return engine.scene(); }
  Engine engine;
};

}  // namespace engine::testing
