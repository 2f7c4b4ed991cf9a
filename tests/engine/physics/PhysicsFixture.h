// The physics world fixture with a probe on every box it builds, logging the contacts it receives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/PhysicsWorldFixture.h"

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

class PhysicsFixture : public PhysicsWorldFixture {
 protected:
  void OnBodyCreated(GameObject& object) override {
    object.AddComponent<Probe>([&](Probe& probe) { probe.log = &log; });
  }
};

}  // namespace engine::testing
