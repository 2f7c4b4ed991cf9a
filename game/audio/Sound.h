// On a one-shot sound object: removes it once its clip has had time to finish.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/Routine.h"

namespace game {

class Sound final : public engine::Behaviour<Sound> {
 public:
  void Start() override;
  /// Waits `timeToWait` seconds, then destroys the sound object.
  engine::Routine Kill(float timeToWait);

 private:
  // The run of one instance; a copy starts without it.
  struct Live {
    engine::RoutineHandle routine;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
