// A hazard that releases a stream of sliding walls from its spawn point, one every interval; each
// wall slides on until the "Killer" zone at the grinder's far end removes it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Fresh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace game {

class Grinder final : public engine::Behaviour<Grinder> {
 public:
  /// Seconds of game time between two walls, and before the first one. Must be above 0: a grinder
  /// without a positive interval releases nothing. Typical: 1.5 to 3.
  float interval = 0;
  /// The wall template: a GrinderWall on a kinematic Rigidbody, with a trigger tagged "Wall".
  engine::TemplateRef wall;
  /// Walls appear at its world position, facing along its world rotation.
  engine::Ref<engine::GameObject> spawnPoint;
  /// The most walls of this grinder in flight at once. A release beyond it removes the oldest wall
  /// first, so walls that miss the "Killer" zone cannot pile up over a stage. At least 1; the
  /// default leaves room for any sensible interval and speed.
  int maxWalls = 12;

  void Describe(engine::Fields& f) override;
  /// Starts the release cycle, when the grinder can release walls at all.
  void Start() override;
  /// A live interval tuned from 0 to a positive value starts the cycle it could not start before.
  void OnValidate() override;

  /// A positive interval, a wall template and a spawn point.
  bool CanRelease() const;
  /// Walls of this grinder still in the scene.
  int wallsInFlight() const;

 private:
  engine::Routine ReleaseCycle();
  void SpawnWall();
  void ForgetRemovedWalls();

  struct Live {
    bool started = false;
    engine::RoutineHandle cycle;
    std::vector<engine::Ref<engine::GameObject>> walls;  ///< oldest first
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
