// An empty running scene with the game's content registered: track elements are placed from their
// shipped templates (or built in code), next to stand-in racers that carry only what a touch reads.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "racer/BodyMover.h"
#include "support/EngineFixture.h"

namespace game::testing {

class TrackFixture : public engine::testing::EngineFixture {
 protected:
  TrackFixture() { RegisterGameContent(); }

  /// A copy of a shipped template in the scene, where the template puts it. Its Start runs before
  /// the next frame, so fields may still be changed.
  engine::GameObject& Place(const std::string& path) {
    engine::GameObject* prototype = engine::LoadTemplate(path);
    EXPECT_NE(prototype, nullptr) << path;
    return engine::Instantiate(*prototype);
  }

  /// A racer's root as a pickup or a hazard sees it: a BodyMover on a body without gravity, with
  /// the racer's box. It stands still (not moving) at its cruise speed of 1.
  engine::GameObject& MakeRacer(const std::string& name, const glm::vec3& position, float maxSpeed = 30) {
    engine::GameObject& racer = MakeObject(name);
    racer.transform().SetPosition(position);
    racer.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
      box.SetSize({1.1f, 1, 2.6f});
      box.SetCenter({0, 0.5f, 0});
    });
    racer.AddComponent<engine::Rigidbody>([](engine::Rigidbody& body) { body.SetUseGravity(false); });
    racer.AddComponent<BodyMover>([maxSpeed](BodyMover& mover) {
      mover.defaultSpeed = 1;
      mover.maxSpeed = maxSpeed;
    });
    return racer;
  }
  static BodyMover& Mover(engine::GameObject& racer) { return *racer.GetComponent<BodyMover>(); }

  /// Objects of the scene that carry a T.
  template <typename T>
  int CountWith() {
    int count = 0;
    for (const auto& object : scene().objects())
      if (object->GetComponent<T>()) ++count;
    return count;
  }
};

}  // namespace game::testing
