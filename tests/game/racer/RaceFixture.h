// A stage of the shipped content with a joystick on an interface, so racers steer: the real racer
// and track templates (level 0 stage 0 unless a test forces another), five bots and the player.
#pragma once

#include <vector>

#include "StageFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/PlayerControls.h"
#include "track/FinishGates.h"

namespace game::testing {

class RaceFixture : public StageFixture {
 protected:
  RaceFixture() {
    extend = [](engine::Scene& store) {
      engine::GameObject& canvas = store.CreateObject("Interface");
      canvas.AddComponent<engine::RectTransform>();
      canvas.AddComponent<engine::Canvas>();
      engine::GameObject& stick = store.CreateObject("Joystick", &canvas.transform());
      stick.AddComponent<engine::RectTransform>([](engine::RectTransform& r) { r.Stretch(); });
      stick.AddComponent<engine::Image>([](engine::Image& i) { i.color = {1, 1, 1, 0}; });
      engine::GameObject& background = store.CreateObject("Background", &stick.transform());
      auto& rect = background.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
        r.sizeDelta = {300, 300};
      });
      auto& joystick =
          stick.AddComponent<FloatingJoystick>([&](FloatingJoystick& j) { j.background = &rect; });
      store.FindObjectOfType<LevelGenerator>()->joystick = &joystick;
    };
  }

  std::vector<engine::GameObject*> Racers() {
    std::vector<engine::GameObject*> racers;
    for (const auto& ref : controller().unfinishedList) racers.push_back(ref.Get());
    return racers;
  }
  engine::GameObject& PlayerRacer() { return *generator().playerObject.Get(); }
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
  FloatingJoystick& Joystick() { return *generator().joystick.Get(); }
  engine::GameObject& Finish() { return *engine::FindWithTag("Finish"); }
  FinishGates& Gates() { return *Finish().GetComponent<FinishGates>(); }

  /// Builds the stage and starts the race as the countdown's end would; the racers' controls
  /// start with the next frame.
  void StartRacing() {
    LoadStage();
    controller().currentGameState = GameStates::Playing;
    controller().StartRace();
    engine.RunFrames(1);
  }
  void RunSeconds(float seconds) { engine.RunFrames(int(seconds * 60 + 0.5f)); }
  static void PlaceAt(engine::GameObject& racer, const glm::vec3& position) {
    racer.transform().SetPosition(position);
  }
};

}  // namespace game::testing
