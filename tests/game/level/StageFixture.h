// A running engine with a stage of the shipped content: a boot scene that makes the roster, and a
// stage scene ("Main") built in code around the real racer and track templates, with a camera, a race
// controller and a level generator, so a test can set the generator's fields before the stage is built.
#pragma once

#include <functional>
#include <string>

#include "GameFixture.h"
#include "camera/CameraFollow.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "core/Var.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "level/LevelContent.h"
#include "level/LevelGenerator.h"
#include "racer/LevelPaths.h"

namespace game::testing {

class StageFixture : public GameFixture {
 protected:
  /// `registerContent` is the level's content unless a suite above it needs more (the interface).
  explicit StageFixture(void (*registerContent)() = RegisterLevelContent) : GameFixture(registerContent) {
    engine.scenes().Register("Boot", [](engine::Scene& scene) {
      engine::GameObject& roster = scene.CreateObject("Roster");
      roster.AddComponent<GlobalParams>([](GlobalParams& p) { p.currentStage = 0; });
      roster.AddComponent<LevelPaths>();
    });
    engine.scenes().Register("Main", [this](engine::Scene& scene) { BuildStage(scene); });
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
    for (int i = 0; i < 300 && (engine::trace::CapturedEvents("scene_loaded").size() == loads || Var::IsChangingScene()); ++i)
      engine.RunFrames(1);
  }

  GlobalParams& roster() { return *GlobalParams::globalParams(); }
  MainController& controller() { return *MainController::mainController(); }
  LevelGenerator& generator() { return *LevelGenerator::levelGenerator(); }

  /// Changes the level generator before the stage is built.
  std::function<void(LevelGenerator&)> configure;
  /// Adds objects to the stage scene, after the fixture's own, before the scene runs.
  std::function<void(engine::Scene&)> extend;

 private:
  void BuildStage(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<CameraFollow>([](CameraFollow& c) { c.startFieldOfView = 80; });
    scene.CreateObject("MainController").AddComponent<MainController>([](MainController& m) {
      m.sound = engine::TemplateRef("Audio/OneShot");
      m.mainAudioMixer = engine::Assets::Find<engine::AudioMixer>("Main");
    });
    scene.CreateObject("LevelGenerator").AddComponent<LevelGenerator>([this](LevelGenerator& g) {
      g.playerMain = engine::TemplateRef("Racers/Racer");
      g.botColors = {{1, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}};
      g.botColorNames = {"yellow", "red", "blue", "green", "purple"};
      g.playerColor = {1, 1, 1, 1};
      g.addBots = true;
      if (configure) configure(g);
    });
    if (extend) extend(scene);
  }
};

}  // namespace game::testing
