// The number that counts down between the start of play and the race: pops in 0.5 s after play
// starts, counts from startFrom to 1, one number every step seconds, then starts the race.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
}

namespace game {

/// On an object with a Text, which shows the value every frame while the object is active.
class CountDown final : public engine::Behaviour<CountDown> {
 public:
  /// The first number shown.
  int startFrom = 0;
  /// Seconds of game time each number stays.
  float step = 0;
  /// Heard as each number appears.
  std::shared_ptr<engine::AudioClip> beepSound;

  float showDelay = 0.5f;  ///< real seconds from the countdown's start to its pop-in
  float popIn = 0.5f;      ///< seconds of the pop-in

  void Describe(engine::Fields& f) override;
  void Update() override;

  /// Pops in 0.5 s later (real time) and counts down from there.
  void ShowCountDown();
  /// Counts from startFrom at once, without the pop-in.
  void StartCountDown();
  /// Waits waitTime seconds of game time, then shows the next number or starts the race.
  engine::Routine DecreaseValue(float waitTime);

  int value() const { return live_.value; }

 private:
  void Begin();
  void Announce();
  struct Live {
    engine::RoutineHandle count;
    int value = 0;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
