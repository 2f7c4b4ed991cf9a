// Pop-in: an interface object appears by growing from nothing to its full size with an overshoot.
#pragma once

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

/// Sets the object's local scale to zero, activates it and tweens the scale to `fullScale` over
/// `duration` seconds of game time along `ease` (OutBack: one overshoot; OutElastic: springs around
/// full size). Any tween already running on the object's transform — an earlier pop-in included —
/// is killed first, so a replay starts again from zero. The returned tween takes the usual
/// settings: SetDelay, SetRealTime for menus shown while the game is paused, OnComplete.
Tween PopIn(GameObject& object, Ease ease = Ease::OutBack, float duration = 0.4f,
            const glm::vec3& fullScale = glm::vec3(1));

}  // namespace engine
