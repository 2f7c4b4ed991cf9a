// A grinder's wall: slides along its own forward axis at a constant speed and removes itself when it
// enters a zone tagged "Killer". Racers crash on it through its trigger tagged "Wall".
#pragma once

#include "engine/core/Component.h"

namespace game {

class GrinderWall final : public engine::Behaviour<GrinderWall> {
 public:
  /// World units per second along the wall's forward axis; set on the template. Typical: 4 to 8.
  float speed = 0;

  /// The tag of the end zones that remove walls.
  static constexpr const char* kKillerTag = "Killer";

  void Describe(engine::Fields& f) override;
  /// One frame's slide, through the body's kinematic move so the physics sweeps it there.
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
