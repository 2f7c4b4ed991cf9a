// What every game suite starts from: a running engine on a fresh data folder, the shared random
// numbers on a fixed seed, recording platform services, headless sound, the content of the suite's
// subsystem (its Register…Content, which brings what lies below it) and the trace captured. Each
// suite's own fixture adds the scenes it needs.
#pragma once

#include <gtest/gtest.h>

#include "engine/audio/AudioOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "support/TempFolder.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
 protected:
  explicit GameFixture(void (*registerContent)()) {
    engine::DataFolder::SetPath(folder_.withSlash());
    engine::Settings::Reload();
    engine::Random::InitState(7);
    engine::Platform::UseRecordingServices();
    engine::StartAudio({.headless = true, .wavPath = {}, .output = engine::AudioOutputChoice::Loopback},
                       engine);
    registerContent();
    engine::trace::StartCapture();
  }
  ~GameFixture() override {
    engine::trace::StopCapture();
    engine::DataFolder::SetPath("");
    engine::Settings::Reload();
  }

  /// Loads a registered scene now (its objects wake) without running a frame.
  void LoadNow(const std::string& scene) {
    engine.scenes().Load(scene);
    engine.scenes().ApplyPendingLoad();
  }
  void RunSeconds(float seconds) { engine.RunFrames(int(seconds * 60 + 0.5f)); }
  static size_t Count(const char* event) { return engine::trace::CapturedEvents(event).size(); }

 private:
  // Before the engine, so that the folder outlives everything the engine writes into it.
  tests::TempFolder folder_{"game"};

 protected:
  engine::Engine engine;
};

}  // namespace game::testing
