// On the root of every racer: tips the rocket model step by step while the racer goes down or up,
// and back toward level while its height holds.
#pragma once

#include "engine/core/Component.h"

namespace game {

class RotationBasedOnGround final : public engine::Behaviour<RotationBasedOnGround> {
 public:
  void Start() override;
  void FixedUpdate() override;

 private:
  float step_ = 0.02f;        ///< height change per physics step that counts as going down or up
  float rotationStep_ = 1.5f; ///< pitch change per physics step while going down or up
  float previousY_ = 0;
  float previousXRotation_ = 0;
  float maxXRotation_ = 20;
  bool movingDown_ = false;
  bool movingUp_ = false;
  engine::Ref<engine::GameObject> rocket_;
};

}  // namespace game
