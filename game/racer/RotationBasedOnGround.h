// On the root of every racer: tips the rocket model step by step while the racer goes down or up,
// and back toward level while its height holds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace game {

/// Runs every physics step whatever the racer is doing. Only the rocket's local pitch (degrees)
/// is touched; the racer's root, heading and motion are not.
class RotationBasedOnGround final : public engine::Behaviour<RotationBasedOnGround> {
 public:
  /// Per second: the ease back toward level while the height holds.
  float levelResponse = 5;

  void Describe(engine::Fields& f) override;
  /// Takes the rocket from the racer's BodyMover.
  void Start() override;
  void FixedUpdate() override;

  // Read by tests.
  bool movingDown() const { return live_.movingDown; }
  bool movingUp() const { return live_.movingUp; }

 private:
  float step_ = 0.02f;         ///< height change per physics step that counts as going down or up
  float rotationStep_ = 1.5f;  ///< pitch change per physics step while going down or up
  float maxXRotation_ = 20;    ///< stepping stops once the pitch has reached this either way

  // The run of one racer; a copy of the template starts without it.
  struct Live {
    float previousY = 0;
    float previousXRotation = 0;
    bool movingDown = false;
    bool movingUp = false;
    engine::Ref<engine::GameObject> rocket;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
