// A test's ear on the race-events channel: every announcement of the event types it listens to,
// kept in the order heard.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/RaceEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game::testing {

/// Owns the test's listeners; they go with its object.
class Ear final : public engine::Behaviour<Ear> {
 public:
  /// What was heard, one line an announcement: the event's name and, when it names a racer, the
  /// racer's object name ("RacerCrashed Bot2").
  std::vector<std::string> heard;

  /// Listens to `Event` under `name`; `racerOf` gives the racer an announcement names, if any.
  template <typename Event>
  void Hear(const std::string& name, std::function<const engine::GameObject*(const Event&)> racerOf = {}) {
    RaceEvents::Listen<Event>(*this, [this, name, racerOf](const Event& event) {
      const engine::GameObject* racer = racerOf ? racerOf(event) : nullptr;
      heard.push_back(racer ? name + " " + racer->name : name);
    });
  }
};

/// An ear on its own object of the running scene (it goes with that scene).
inline Ear& MakeEar() { return engine::CreateObject("Ear").AddComponent<Ear>(); }

}  // namespace game::testing
