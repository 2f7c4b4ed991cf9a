// The race core on its own: a boot scene that makes the roster, and a stage scene ("Main") with a
// race controller and six stand-in racers (five bots on the roster, then the player) that carry
// only what the referee reads of them: a name, a colour and a place on the track.
#pragma once

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/CoreContent.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "core/Player.h"
#include "core/Var.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game::testing {

class CoreFixture : public GameFixture {
 protected:
  CoreFixture() : GameFixture(RegisterCoreContent) {
    engine.scenes().Register("Boot", [](engine::Scene& scene) {
      scene.CreateObject("Roster").AddComponent<GlobalParams>([](GlobalParams& p) { p.currentStage = 0; });
    });
    engine.scenes().Register("Main", [](engine::Scene& scene) {
      scene.CreateObject("MainController").AddComponent<MainController>([](MainController& m) {
        m.sound = engine::TemplateRef("Audio/OneShot");
        m.mainAudioMixer = engine::Assets::Find<engine::AudioMixer>("Main");
      });
      for (size_t i = 0; i < kColors.size(); ++i)
        scene.CreateObject("Bot" + std::to_string(i)).AddComponent<Player>([i](Player& p) {
          p.color = kColors[i];
          p.playerName = "Bot " + std::to_string(i);
        });
      scene.CreateObject("Player").AddComponent<Player>([](Player& p) { p.color = "white"; });
    });
    LoadNow("Boot");
  }

  /// Loads "Main" and runs its first frame; the racers enter the race as the level generator
  /// enters them (bots in slot order, then the player), and a first stage's bots join the roster.
  void LoadStage() {
    LoadNow("Main");
    engine.RunFrames(1);
    const bool firstStage = roster().botList.empty();
    for (size_t i = 0; i < kColors.size(); ++i) {
      engine::GameObject& bot = *engine.scene().Find("Bot" + std::to_string(i));
      controller().unfinishedList.emplace_back(&bot);
      if (firstStage)
        roster().botList.push_back({bot.GetComponent<Player>()->playerName, kColors[i], false, int(i)});
    }
    controller().unfinishedList.emplace_back(engine.scene().Find("Player"));
  }
  /// Runs frames until the fade of a scene change has loaded the next "Main" and uncovered it.
  void FadeToNextStage() {
    const size_t loads = Count("scene_loaded");
    for (int i = 0; i < 300 && (Count("scene_loaded") == loads || Var::IsChangingScene()); ++i)
      engine.RunFrames(1);
  }

  std::vector<engine::GameObject*> Racers() {
    std::vector<engine::GameObject*> racers;
    for (const auto& ref : controller().unfinishedList) racers.push_back(ref.Get());
    return racers;
  }
  static void PlaceAt(engine::GameObject& racer, float z) { racer.transform().SetPosition({0, 0, z}); }

  GlobalParams& roster() { return *GlobalParams::globalParams(); }
  MainController& controller() { return *MainController::mainController(); }

  static inline const std::vector<std::string> kColors = {"yellow", "red", "blue", "green", "purple"};
};

}  // namespace game::testing
