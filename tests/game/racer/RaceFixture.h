// Racers on a track of the shipped content, without the level generator or a camera: the track
// placed at the origin (level 0's first track unless a test names another), five bots on its bot
// spawn points and the player 3 back from its own, set up as the level generator sets them up,
// and a joystick on an interface so that racers steer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "core/Player.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/LevelPaths.h"
#include "racer/PlayerControls.h"
#include "racer/RacerContent.h"
#include "track/FinishGates.h"
#include "track/Level.h"

namespace game::testing {

/// Runs a set-up once, before the stage's first frame, as the level generator builds in Start.
class StageSetUp final : public engine::Behaviour<StageSetUp> {
 public:
  std::function<void()> build;
  void Start() override {
    if (build) build();
  }
};

class RaceFixture : public GameFixture {
 protected:
  explicit RaceFixture(void (*registerContent)() = RegisterRacerContent) : GameFixture(registerContent) {
    engine.scenes().Register("Boot", [](engine::Scene& scene) {
      engine::GameObject& roster = scene.CreateObject("Roster");
      roster.AddComponent<GlobalParams>([](GlobalParams& p) { p.currentStage = 0; });
      roster.AddComponent<LevelPaths>();
    });
    engine.scenes().Register("Main", [this](engine::Scene& scene) { BuildScene(scene); });
    LoadNow("Boot");
  }

  /// Loads "Main" now and runs its first frame (the racers are placed in Start).
  void LoadStage() {
    LoadNow("Main");
    engine.RunFrames(1);
  }
  /// Builds the stage and starts the race as the countdown's end would; the racers' controls
  /// start with the next frame.
  void StartRacing() {
    LoadStage();
    controller().currentGameState = GameStates::Playing;
    controller().StartRace();
    engine.RunFrames(1);
  }

  std::vector<engine::GameObject*> Racers() {
    std::vector<engine::GameObject*> racers;
    for (const auto& ref : controller().unfinishedList) racers.push_back(ref.Get());
    return racers;
  }
  engine::GameObject& PlayerRacer() { return *player_.Get(); }
  /// The bots in spawn order, finished or not.
  std::vector<engine::GameObject*> Bots() {
    std::vector<engine::GameObject*> bots;
    for (const auto& object : engine.scene().objects())
      if (auto* controls = object->GetComponent<PlayerControls>(); controls && controls->isBot)
        bots.push_back(object.get());
    return bots;
  }
  static BodyMover& Mover(engine::GameObject& racer) { return *racer.GetComponent<BodyMover>(); }
  static PlayerControls& Controls(engine::GameObject& racer) { return *racer.GetComponent<PlayerControls>(); }
  FloatingJoystick& Joystick() { return *joystick_.Get(); }
  engine::GameObject& Finish() { return *engine::FindWithTag("Finish"); }
  FinishGates& Gates() { return *Finish().GetComponent<FinishGates>(); }
  MainController& controller() { return *MainController::mainController(); }
  GlobalParams& roster() { return *GlobalParams::globalParams(); }
  static void PlaceAt(engine::GameObject& racer, const glm::vec3& position) {
    racer.transform().SetPosition(position);
  }

  /// The track to race on, set before the stage loads.
  std::string trackPath = "Levels/World1/World1_Level1";
  /// False: the player's racer alone on the track, as a stage without bots spawns it.
  bool addBots = true;
  /// Adds objects to the stage scene, after the fixture's own, before the scene runs.
  std::function<void(engine::Scene&)> extend;

  /// Body colours and colour names by bot slot, as the stage scene gives the level generator.
  static inline const std::vector<glm::vec4> kBotColors = {
      {1, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}};
  static inline const std::vector<std::string> kBotColorNames = {"yellow", "red", "blue", "green", "purple"};

 private:
  void BuildScene(engine::Scene& scene) {
    scene.CreateObject("MainController").AddComponent<MainController>([](MainController& m) {
      m.sound = engine::TemplateRef("Audio/OneShot");
      m.mainAudioMixer = engine::Assets::Find<engine::AudioMixer>("Main");
    });
    engine::GameObject& canvas = scene.CreateObject("Interface");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& stick = scene.CreateObject("Joystick", &canvas.transform());
    stick.AddComponent<engine::RectTransform>([](engine::RectTransform& r) { r.Stretch(); });
    stick.AddComponent<engine::Image>([](engine::Image& i) { i.color = {1, 1, 1, 0}; });
    engine::GameObject& background = scene.CreateObject("Background", &stick.transform());
    auto& rect = background.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
      r.sizeDelta = {300, 300};
    });
    joystick_ = &stick.AddComponent<FloatingJoystick>([&](FloatingJoystick& j) { j.background = &rect; });
    scene.CreateObject("StageSetUp").AddComponent<StageSetUp>([this](StageSetUp& s) {
      s.build = [this] { PlaceRacers(); };
    });
    if (extend) extend(scene);
  }

  void PlaceRacers() {
    engine::GameObject* track = engine::LoadTemplate(trackPath);
    ASSERT_NE(track, nullptr) << trackPath;
    controller().SetStageTrack(track);
    engine::Instantiate(*track, glm::vec3(0), glm::quat(1, 0, 0, 0));
    if (auto* line = Finish().GetComponent<engine::MeshRenderer>()) line->SetEnabled(true);
    const Level& level = *track->GetComponent<Level>();
    if (addBots)
      for (size_t slot = 0; slot < level.botSpawnPoints.size(); ++slot)
        Spawn(*level.botSpawnPoints[slot], int(slot));
    player_ = &Spawn(*level.playerSpawnPoint, -1);
  }

  // A racer from the racer template, as the level generator makes one (slot -1: the player's).
  engine::GameObject& Spawn(engine::GameObject& spot, int slot) {
    const bool bot = slot >= 0;
    const glm::vec3 position = spot.transform().position() + (bot ? glm::vec3(0) : glm::vec3(0, 0, -3));
    engine::GameObject& racer =
        engine::Instantiate(*engine::LoadTemplate("Racers/Racer"), position, spot.transform().rotation());
    Mover(racer).spawnPoint = &spot;
    PlayerControls& controls = Controls(racer);
    controls.joystick = joystick_;
    controls.isBot = bot;
    const glm::vec4 color = bot ? kBotColors[size_t(slot)] : glm::vec4(1);
    if (auto* body = controls.playerBody->GetComponentInChildren<engine::Renderer>(true))
      body->material().SetColor(engine::Material::kColor, color);
    if (bot) {
      racer.GetComponent<engine::AudioSource>()->SetEnabled(false);
      racer.GetComponent<Player>()->color = kBotColorNames[size_t(slot)];
      racer.GetComponent<Player>()->playerName = "Bot " + std::to_string(slot);
    }
    controller().unfinishedList.emplace_back(&racer);
    return racer;
  }

  engine::Ref<engine::GameObject> player_;
  engine::Ref<FloatingJoystick> joystick_;
};

}  // namespace game::testing
