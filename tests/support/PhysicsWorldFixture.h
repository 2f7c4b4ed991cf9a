// The engine fixture with the scene's physics world and helpers that build floors, boxes and
// triggers from box colliders and rigid bodies.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace engine::testing {

enum class Body { None, Dynamic, Kinematic };

class PhysicsWorldFixture : public EngineFixture {
 protected:
  PhysicsWorld& world() { return scene().Extension<PhysicsWorld>(); }
  /// Fixed steps of 1/60 s, one per frame.
  void Step(int steps = 1) { Frames(steps); }

  /// Runs on every object CreateBox makes, before its collider is added: suites add their probes here.
  virtual void OnBodyCreated(GameObject& /*object*/) {}

  /// A static slab whose top face is at y = 0, 40 m square.
  GameObject& CreateFloor(const std::string& name = "floor") {
    return CreateBox(name, {0, -0.5f, 0}, Body::None, {40, 1, 40});
  }

  /// A box collider at `position`; `body` chooses what moves it (None: static).
  GameObject& CreateBox(const std::string& name, const glm::vec3& position, Body body = Body::Dynamic,
                        const glm::vec3& size = glm::vec3(1), bool trigger = false) {
    GameObject& object = MakeObject(name);
    object.transform().SetPosition(position);
    OnBodyCreated(object);
    object.AddComponent<BoxCollider>([&](BoxCollider& box) {
      box.SetSize(size);
      box.SetTrigger(trigger);
    });
    if (body != Body::None)
      object.AddComponent<Rigidbody>([&](Rigidbody& rb) { rb.SetKinematic(body == Body::Kinematic); });
    return object;
  }

  GameObject& CreateTrigger(const std::string& name, const glm::vec3& position,
                            const glm::vec3& size = glm::vec3(1)) {
    return CreateBox(name, position, Body::None, size, true);
  }

  /// A dynamic box without gravity that flies along +x at `speed` m/s.
  GameObject& CreateFlyer(const std::string& name, const glm::vec3& position, float speed) {
    GameObject& object = CreateBox(name, position);
    Rigidbody& rb = BodyOf(object);
    rb.SetUseGravity(false);
    rb.SetVelocity({speed, 0, 0});
    return object;
  }

  static Rigidbody& BodyOf(GameObject& object) { return *object.GetComponent<Rigidbody>(); }
};

}  // namespace engine::testing
