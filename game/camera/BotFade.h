// Bots between the camera and the player's racer fade out, so a bot riding close behind (on the
// same recorded line, racers pass through each other) never hides the racer the player steers.
#pragma once

#include "engine/core/Component.h"

namespace game {

/// On the main camera, beside CameraFollow. After every frame's updates, each bot nearer to the
/// camera than the player's racer whose picture overlaps the racer's fades toward `fadedAlpha`;
/// every other bot comes back to opaque. Only the bots' rockets and riders fade (their own
/// materials' "_Color" alpha); the exhaust and effects are left alone.
class BotFade final : public engine::Behaviour<BotFade> {
 public:
  /// Opacity of a bot in the way; 1 turns the fading off.
  float fadedAlpha = 0.25f;
  /// Opacity change per second, both ways.
  float fadeSpeed = 6;
  /// How near sideways, in the racer's picture widths, a bot on screen counts as in the way.
  float overlap = 1;

  void Describe(engine::Fields& f) override;
  void LateUpdate() override;
};

}  // namespace game
