// The race's news: what happened to a racer or to the stage, announced by the subsystem where it
// happened and heard by the subsystems above it, so that nothing below calls up.
#pragma once

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// The events, in the order a stage meets them. A racer is the racer's root object.

/// The referee of a new stage has started up (the saved level is read); the stage is built next.
struct StageStartingUp {};
/// The stage is built: the racers stand at their spots and the stage waits for the first tap.
struct StageReady {};
/// The player asked to play while the stage waited (a press on the joystick).
struct PlayRequested {};
/// The countdown is over: the race starts, the racers are released next.
struct RaceStarting {};
/// One racer is released at the race start, in the order of the racers still racing.
struct RacerReleased {
  engine::GameObject& racer;
};
/// A racer took an instant boost.
struct RacerBoosted {
  engine::GameObject& racer;
};
/// A racer left a jump ramp upwards.
struct RacerJumped {
  engine::GameObject& racer;
};
/// A racer crashed; `ragdoll` is the rider thrown up (none when the rider was already down).
struct RacerCrashed {
  engine::GameObject& racer;
  engine::GameObject* ragdoll;
};
/// A racer's respawn began: it comes back at `spot` shortly.
struct RespawnStarted {
  engine::GameObject& racer;
  glm::vec3 spot;
};
/// A racer is back on the track after a crash or a fall.
struct RacerRespawned {
  engine::GameObject& racer;
};
/// A racer finished: through `finish` (the object tagged "Finish"), or, with none, the player was
/// beaten. For the player `menuDelay` is the real time until the finish menu.
struct RacerFinished {
  engine::GameObject& racer;
  engine::GameObject* finish;
  bool bot;
  float menuDelay;
};
/// The stage is over for the player: the finish menu comes up.
struct StageEnded {
  bool lastStage;     ///< the level's last stage
  bool rateUsMoment;  ///< the stage and level at which the rate-us popup opens
};
/// Something touched a pickup on the road; a racer takes it (and uses it up), anything else does not.
struct PickupTouched {
  engine::GameObject& pickup;
  engine::GameObject& toucher;
  float speedBonus;
};

/// One channel per event type. Listeners run in the order they were added, each bound to the
/// component that added it: a listener whose owner is gone never runs and is dropped, so a
/// listener dies with its component, and a scene reload leaves none behind. A listener added while
/// an event is announced hears the next one. Main thread only.
class RaceEvents {
 public:
  /// Adds a listener that lives as long as `owner`. Returns its id (never 0) for Stop.
  template <typename Event>
  static int Listen(const engine::Component& owner, std::function<void(const Event&)> listener) {
    auto entry = std::make_shared<Entry<Event>>();
    entry->id = nextId_++;
    entry->owner = owner.Id();
    entry->call = std::move(listener);
    Listeners<Event>().push_back(entry);
    return entry->id;
  }
  /// Removes one listener; nothing when the id is not (or no longer) one of this event's.
  template <typename Event>
  static void Stop(int id) {
    auto& listeners = Listeners<Event>();
    for (const auto& entry : listeners)
      if (entry->id == id) entry->stopped = true;
    std::erase_if(listeners, [id](const auto& entry) { return entry->id == id; });
  }
  /// Runs every listener of the event whose owner is alive, in order.
  template <typename Event>
  static void Announce(const Event& event) {
    auto& listeners = Listeners<Event>();
    std::erase_if(listeners, [](const auto& entry) { return !engine::Object::IsAlive(entry->owner); });
    // A copy: a listener may add or stop listeners, itself included.
    const auto current = listeners;
    for (const auto& entry : current)
      if (!entry->stopped && engine::Object::IsAlive(entry->owner)) entry->call(event);
  }
  /// Listeners of the event whose owners are alive.
  template <typename Event>
  static size_t ListenerCount() {
    const auto& listeners = Listeners<Event>();
    return size_t(std::count_if(listeners.begin(), listeners.end(),
                                [](const auto& entry) { return engine::Object::IsAlive(entry->owner); }));
  }

 private:
  template <typename Event>
  struct Entry {
    int id = 0;
    engine::ObjectId owner;
    std::function<void(const Event&)> call;
    bool stopped = false;
  };
  template <typename Event>
  static std::vector<std::shared_ptr<Entry<Event>>>& Listeners() {
    static std::vector<std::shared_ptr<Entry<Event>>> listeners;
    return listeners;
  }
  static inline int nextId_ = 1;
};

}  // namespace game
