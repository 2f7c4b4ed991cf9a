// The arrow keys as a thumb that springs back: holding Left or Right turns the player's racer
// toward that side, letting go brings it back to straight ahead. The turn is made of drags on the
// joystick, as a thumb would make them, so the keys meet the same steering rule a finger does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace game {

/// On the racer beside PlayerControls; it steers only the player's racer, and only while its
/// PlayerControls are enabled (from the race start). Every frame a key is held, or the heading is
/// still coming back, it feeds the joystick the drag that moves the heading by at most the rate's
/// share of that frame toward its goal. A finger on the joystick takes over: the keys then leave
/// the input to it. Angles in degrees, rates in degrees per second of game time.
class KeySteering final : public engine::Behaviour<KeySteering> {
 public:
  /// Heading a held key turns to, either side of straight ahead (within the racer's yaw limit).
  float keyHeading = 35;
  /// How fast a held key turns the heading toward keyHeading.
  float turnRate = 120;
  /// How fast the heading comes back to straight once the keys are let go.
  float returnRate = 150;

  void Describe(engine::Fields& f) override;
  void Update() override;

  /// -1 while Left alone is held, 1 while Right alone is, else 0.
  static float HeldSide();

 private:
  struct Live {
    bool steering = false;  // the keys moved the heading and it has not come back yet
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
