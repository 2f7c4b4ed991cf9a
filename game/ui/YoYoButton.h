// Lets an object pulse in size for ever.
#pragma once

#include "engine/core/Component.h"

namespace game {

class YoYoButton final : public engine::Behaviour<YoYoButton> {
 public:
  /// The uniform scale the pulse reaches, or with `relative` the amount added to the start scale.
  float amount = 1.05f;
  /// Seconds of one half of the pulse.
  float time = 0.4f;
  bool relative = false;
  bool playOnStart = true;

  void Describe(engine::Fields& f) override;
  void Start() override;
  void Play();
};

}  // namespace game
