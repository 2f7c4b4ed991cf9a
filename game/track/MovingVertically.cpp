/*
 * Records the placed height at start, then loops two equal legs around it: out to the far end and
 * back to the recorded height.
 */
#include "track/MovingVertically.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void MovingVertically::Describe(engine::Fields& f) {
  f("moveTime", moveTime)("startUp", startUp)("startDown", startDown)("moveHeight", moveHeight);
}

void MovingVertically::Start() {
  engine::Transform& moved = transform();
  live_.defaultY = moved.position().y;
  engine::Tween sequence = engine::Tweens::Sequence(*this);
  if (startUp || startDown) {
    // Placed at y 5 with moveHeight 3, startUp travels down to 2 and startDown up to 8.
    const float farEnd = startUp ? live_.defaultY - moveHeight : live_.defaultY + moveHeight;
    sequence.Append(engine::Tweens::MoveY(moved, farEnd, moveTime));
    // Back to the placed height, so the loops join without a jump.
    sequence.Append(engine::Tweens::MoveY(moved, live_.defaultY, moveTime));
  }
  sequence.SetLoops(engine::kLoopForever, engine::LoopType::Restart);
}

}  // namespace game
