// A running scene with helpers that build floors, boxes and triggers, and a probe that logs contacts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::testing {

/// Logs "<own object> <event> <other object>" for every physics callback it receives.
class Probe : public Behaviour<Probe> {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(Probe&, Collider&)> onContact;  // runs after logging
  std::vector<Collision> collisions;

  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    collisions.push_back(collision);
    Note("collide", *collision.collider);
  }

 private:
  void Note(const char* event, Collider& other) {
    if (log) log->push_back(name() + " " + event + " " + other.name());
    if (onContact) onContact(*this, other);
  }
};

enum class Body { None, Dynamic, Kinematic };

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    engine.scenes().Register("Test", [](Scene&) {});
    engine.scenes().Load("Test");
    engine.scenes().ApplyPendingLoad();
  }

  PhysicsWorld& world() { return engine.scene().Extension<PhysicsWorld>(); }
  /// Fixed steps of 1/60 s, one per frame.
  void Step(int steps = 1) { engine.RunFrames(steps); }

  /// A static slab whose top face is at y = 0, 40 m square.
  GameObject& CreateFloor(const std::string& name = "floor") {
    return CreateBox(name, {0, -0.5f, 0}, Body::None, {40, 1, 40});
  }

  /// A box with a probe; `body` chooses what moves it.
  GameObject& CreateBox(const std::string& name, const glm::vec3& position, Body body = Body::Dynamic,
                        const glm::vec3& size = glm::vec3(1), bool trigger = false) {
    GameObject& object = engine.scene().CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<Probe>([&](Probe& probe) { probe.log = &log; });
    object.AddComponent<BoxCollider>([&](BoxCollider& box) {
      box.SetSize(size);
      box.SetTrigger(trigger);
    });
    if (body != Body::None)
      object.AddComponent<Rigidbody>([&](Rigidbody& rb) { rb.SetKinematic(body == Body::Kinematic); });
    return object;
  }

  GameObject& CreateTrigger(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1)) {
    return CreateBox(name, position, Body::None, size, true);
  }

  /// A dynamic box without gravity that flies along +x at `speed` m/s.
  GameObject& CreateFlyer(const std::string& name, const glm::vec3& position, float speed) {
    GameObject& object = CreateBox(name, position);
    auto* rb = object.GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({speed, 0, 0});
    return object;
  }

  static Rigidbody& BodyOf(GameObject& object) { return *object.GetComponent<Rigidbody>(); }

  std::vector<std::string> log;  // outlives the engine
  Engine engine;
};

}  // namespace engine::testing
