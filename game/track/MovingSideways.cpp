#include "track/MovingSideways.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void MovingSideways::Describe(engine::Fields& f) {
  f("maxMoveLeft", maxMoveLeft)("maxMoveRight", maxMoveRight)("moveTime", moveTime);
  f("startLeft", startLeft)("startRight", startRight);
}

void MovingSideways::Start() {
  engine::Transform& moved = transform();
  engine::Tween sequence = engine::Tweens::Sequence(*this);
  // Each loop replays from the x the object had at the start: an object placed away from the end
  // of the second leg jumps back to its place at every loop.
  if (startLeft) {
    sequence.Append(engine::Tweens::MoveX(moved, maxMoveRight, moveTime));
    sequence.Append(engine::Tweens::MoveX(moved, maxMoveLeft, moveTime));
  } else if (startRight) {
    sequence.Append(engine::Tweens::MoveX(moved, maxMoveLeft, moveTime));
    sequence.Append(engine::Tweens::MoveX(moved, maxMoveRight, moveTime));
  }
  sequence.SetLoops(engine::kLoopForever, engine::LoopType::Restart);
}

}  // namespace game
