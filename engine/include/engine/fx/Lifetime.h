// Removes its object after a while: for effects placed and forgotten (a crash burst, confetti).
#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Destroys its object `seconds` after it first becomes active, in game time (frozen while the
/// time scale is 0) or, with `realTime`, in real time.
class Lifetime final : public Behaviour<Lifetime> {
 public:
  float seconds = 2;
  bool realTime = false;

  void Describe(Fields& f) override;
  void Start() override;
};

}  // namespace engine
