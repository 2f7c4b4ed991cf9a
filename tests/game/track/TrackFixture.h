// An empty running scene with the track elements' content registered: elements are placed from
// their shipped templates (or built in code), next to stand-in bodies that carry only a box.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "track/TrackContent.h"

namespace game::testing {

class TrackFixture : public engine::testing::EngineFixture {
 protected:
  TrackFixture() { RegisterTrackContent(); }

  /// A copy of a shipped template in the scene, where the template puts it. Its Start runs before
  /// the next frame, so fields may still be changed.
  engine::GameObject& Place(const std::string& path) {
    engine::GameObject* prototype = engine::LoadTemplate(path);
    EXPECT_NE(prototype, nullptr) << path;
    return engine::Instantiate(*prototype);
  }

  /// A body without gravity with a racer's box: what touches a track element.
  engine::GameObject& MakeBody(const std::string& name, const glm::vec3& position) {
    engine::GameObject& body = MakeObject(name);
    body.transform().SetPosition(position);
    body.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
      box.SetSize({1.1f, 1, 2.6f});
      box.SetCenter({0, 0.5f, 0});
    });
    body.AddComponent<engine::Rigidbody>(
        [](engine::Rigidbody& rigidbody) { rigidbody.SetUseGravity(false); });
    return body;
  }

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
