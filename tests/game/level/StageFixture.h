// A running engine with a stage of the shipped content: the boot scene with the roster, and the stage
// scene ("Main") the benchmarks race on too (scenarios/GameStages.h), so a test can set the level
// generator's fields before the stage is built.
#pragma once

#include <functional>
#include <string>

#include "GameFixture.h"
#include "camera/CameraFollow.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "core/Var.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "level/LevelContent.h"
#include "level/LevelGenerator.h"
#include "racer/LevelPaths.h"
#include "scenarios/GameStages.h"

namespace game::testing {

class StageFixture : public GameFixture {
 protected:
  /// `registerContent` is the level's content unless a suite above it needs more (the interface).
  explicit StageFixture(void (*registerContent)() = RegisterLevelContent) : GameFixture(registerContent) {
    engine.scenes().Register("Boot", scenarios::BuildRoster);
    engine.scenes().Register("Main", [this](engine::Scene& scene) {
      scenarios::BuildStage(scene, {.configure = configure, .camera = {}, .joystick = false});
      if (extend) extend(scene);
    });
    LoadNow("Boot");
  }

  /// Loads "Main" now and runs its first frame (the stage is built in Start).
  void LoadStage() {
    engine.scenes().Load("Main");
    engine.scenes().ApplyPendingLoad();
    engine.RunFrames(1);
  }
  /// Runs frames until the fade of a scene change has loaded the next "Main", built it and
  /// uncovered it again.
  void FadeToNextStage() {
    const size_t loads = engine::trace::CapturedEvents("scene_loaded").size();
    for (int i = 0;
         i < 300 && (engine::trace::CapturedEvents("scene_loaded").size() == loads || Var::IsChangingScene());
         ++i)
      engine.RunFrames(1);
  }

  GlobalParams& roster() { return *GlobalParams::globalParams(); }
  MainController& controller() { return *MainController::mainController(); }
  LevelGenerator& generator() { return *LevelGenerator::levelGenerator(); }

  /// Changes the level generator before the stage is built.
  std::function<void(LevelGenerator&)> configure;
  /// Adds objects to the stage scene, after the fixture's own, before the scene runs.
  std::function<void(engine::Scene&)> extend;
};

}  // namespace game::testing
