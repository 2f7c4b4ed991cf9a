/*
 * Wraps a single turn in an endless restarting sequence. Linear easing keeps the speed constant
 * across the joins, where another ease would make the spin pulse.
 */
#include "track/Rotating.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void Rotating::Describe(engine::Fields& f) { f("rotationTime", rotationTime)("rotateTo", rotateTo); }

void Rotating::Start() {
  engine::Tween turn =
      engine::Tweens::Rotate(transform(), rotateTo, rotationTime, engine::RotateMode::Beyond360)
          .SetEase(engine::Ease::Linear);
  engine::Tweens::Sequence(*this).Append(turn).SetLoops(engine::kLoopForever, engine::LoopType::Restart);
}

}  // namespace game
