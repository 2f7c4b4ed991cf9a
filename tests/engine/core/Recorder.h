// A component that records each lifecycle call it receives, for tests of the call order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::testing {

/// Records each lifecycle call as "label:Hook" into a shared log.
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
