// Turns its object to a set of world Euler angles, over and over: a whole turn gives a steady spin.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class Rotating final : public engine::Behaviour<Rotating> {
 public:
  float rotationTime = 0;  ///< seconds of one turn
  glm::vec3 rotateTo{0};   ///< target world Euler angles in degrees; (0, 360, 0) spins about y

  void Describe(engine::Fields& f) override;
  /// Builds the endless linear turn, the angles interpolated directly so they may pass 360.
  void Start() override;
};

}  // namespace game
