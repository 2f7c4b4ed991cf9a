// On a ragdoll part with its own rigid body: the first time it runs into something while falling,
// it plays its crash sound once.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace engine {
class AudioClip;
}

namespace game {

class PlayerBody final : public engine::Behaviour<PlayerBody> {
 public:
  std::shared_ptr<engine::AudioClip> crashSound;

  void Describe(engine::Fields& f) override;
  /// Plays crashSound through "Master" the first time the part hits something on its way down.
  void OnCollisionEnter(const engine::Collision& collision) override;
  bool crashPlayed() const { return live_.crashPlayed; }

 private:
  // The run of one instance; a copy starts without it.
  struct Live {
    bool crashPlayed = false;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
