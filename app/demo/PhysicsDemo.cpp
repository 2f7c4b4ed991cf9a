/*
 * Drops a box on a floor, drives it through a gate and over the edge, and traces both moments.
 * Pusher moves the body in each physics step and watches its height, while GateTracer reports
 * colliders entering the trigger. Floor and gate are both placed from kFloorLength, so changing it
 * moves them together.
 */
#include "demo/PhysicsDemo.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace app {

namespace {

constexpr float kFloorLength = 8;       // metres along +z from the start
constexpr float kPushSpeed = 3;         // m/s
constexpr float kSettleSeconds = 0.5f;  // the box lands before it is pushed
constexpr float kFallenBelow = -2;      // metres: the box has left the floor

// Slides the box along +z once it has landed, the way the racers are driven: MovePosition every step.
class Pusher : public engine::Behaviour<Pusher> {
 public:
  void FixedUpdate() override {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    // Only z is advanced, so x and y stay as the body has them. A step of 0.02 s would add 3 *
    // 0.02 = 0.06 m.
    if (engine::Time::time() >= kSettleSeconds && !fell_)
      body->MovePosition(body->position() + glm::vec3(0, 0, kPushSpeed * engine::Time::fixedDeltaTime()));
    // The flag makes the trace a single event and also ends the pushing. The limit of -2 lies a
    // metre below the floor's underside.
    if (!fell_ && body->position().y < kFallenBelow) {
      fell_ = true;
      engine::trace::Write("box_fell", {{"z", body->position().z}});
    }
  }

 private:
  bool fell_ = false;
};

class GateTracer : public engine::Behaviour<GateTracer> {
 public:
  void OnTriggerEnter(engine::Collider& other) override {
    engine::trace::Write("trigger_enter", {{"trigger", name()}, {"other", other.name()}});
  }
};

void Build(engine::Scene& scene) {
  engine::GameObject& floor = scene.CreateObject("Floor");
  // The centre is at z = 8 / 2 - 1 = 3 and the length is 10, so the floor runs from -2 to 8, with
  // its top at y = 0.
  floor.transform().SetPosition({0, -0.5f, kFloorLength / 2 - 1});
  floor.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
    box.SetSize({4, 1, kFloorLength + 2});
  });

  engine::GameObject& gate = scene.CreateObject("Gate");
  gate.transform().SetPosition({0, 1, kFloorLength / 2});
  gate.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
    box.SetSize({3, 2, 0.2f});
    // As a trigger it reports the box without stopping it.
    box.SetTrigger(true);
  });
  gate.AddComponent<GateTracer>();

  engine::GameObject& box = scene.CreateObject("Box");
  box.transform().SetPosition({0, 3, 0});
  box.AddComponent<engine::BoxCollider>();
  box.AddComponent<engine::Rigidbody>([](engine::Rigidbody& body) {
    body.SetMass(2);
    // Without rotation the box cannot tip over while it is pushed or as it leaves the edge.
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  });
  box.AddComponent<Pusher>();
}

}  // namespace

void RegisterPhysicsDemo(engine::SceneManager& scenes) {
  engine::ComponentRegistry::Register<Pusher>("DemoPusher");
  engine::ComponentRegistry::Register<GateTracer>("DemoGateTracer");
  scenes.Register("PhysicsDemo", Build);
}

}  // namespace app
