// A fresh engine with an empty running scene, stepped on the virtual clock.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::testing {

class CoreFixture : public ::testing::Test {
 protected:
  CoreFixture() {
    engine.scenes().Register("Test", [](Scene&) {});
    engine.scenes().Load("Test");
    engine.scenes().ApplyPendingLoad();
  }
  Scene& scene() { return engine.scene(); }
  void Frames(int n) { engine.RunFrames(n); }

  std::vector<std::string> log;  // outlives the engine: components log as they are destroyed
  Engine engine;
};

/// Records each lifecycle call as "name:Hook" into a shared log.
class Recorder : public Behaviour<Recorder> {
 public:
  std::vector<std::string>* log = nullptr;
  std::string label = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (log) log->push_back(label + ":" + hook);
  }
};

}  // namespace engine::testing
