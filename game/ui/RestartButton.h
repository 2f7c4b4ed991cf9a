// The retry offer on a lost stage: the retry button replays the stage after a rewarded
// advertisement; the no-thanks button, shown a configured time later, gives the offer up and
// restarts the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

/// On the retry button's object, beside its Button.
class RestartButton final : public engine::Behaviour<RestartButton> {
 public:
  engine::Ref<engine::Button> noThanks;
  /// The retry button's label; the game leaves it as the scene wrote it.
  engine::Ref<engine::Text> btnText;

  float retryDelay = 0.5f;        ///< seconds before the retry button grows in
  float growSeconds = 0.5f;       ///< seconds of a button's growth
  float elasticAmplitude = 1.0f;  ///< the growth's springy overshoot
  float elasticPeriod = 0.65f;

  void Describe(engine::Fields& f) override;
  /// Each time the finish menu enables the button: the retry button grows in after 0.5 s, the
  /// no-thanks button after the configured delay.
  void OnEnable() override;
  void Start() override;

  /// The retry click: the rewarded advertisement when one is available (the stage replays once
  /// the reward is earned), else the level restart at once.
  void RestartClicked();
  /// Gives the offer up: the level restarts from its first stage with a new roster.
  void RestartLevel();
  /// Grows `tr` from nothing to full size after `delay` seconds of game time.
  void ShowButton(engine::Transform& tr, float delay);

  /// True while a rewarded advertisement asked for by this offer is on screen.
  bool waitingForReward() const { return live_.waitingForReward; }

 private:
  struct Live {
    bool waitingForReward = false;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
