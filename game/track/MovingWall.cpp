/*
 * Runs the gate as a chain of tween completions: a finished descent marks its wall as down and may
 * start a rise, and a finished rise sends the same wall down again. The two down flags are not
 * cleared here, so after the common first descent one wall moves at a time.
 */
#include "track/MovingWall.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void MovingWall::Describe(engine::Fields& f) {
  f("moveDown", moveDown)("moveUp", moveUp)("moveDuration", moveDuration);
  f("wallLeft", wallLeft)("wallRight", wallRight);
}

void MovingWall::Start() {
  MoveDown(wallLeft.Get());
  MoveDown(wallRight.Get());
}

void MovingWall::MoveDown(engine::GameObject* objectToMove) {
  if (!objectToMove) return;
  engine::Ref<MovingWall> self(this);
  engine::Ref<engine::GameObject> moved(objectToMove);
  engine::Tweens::MoveY(objectToMove->transform(), moveDown, moveDuration).OnComplete([self, moved] {
    MovingWall* gate = self.Get();
    if (!gate) return;
    if (moved == gate->wallRight) {
      gate->live_.rightDown = true;
    } else if (moved == gate->wallLeft) {
      gate->live_.leftDown = true;
    }
    // The first wall to land stops here and the second starts the cycle. A missing wall never sets
    // its flag, so the gate then rests after one descent.
    if (!gate->live_.leftDown || !gate->live_.rightDown) return;
    // Before any wall has risen, the left one goes first.
    if (gate->live_.lastMovedUp == gate->wallLeft)
      gate->MoveUp(gate->wallRight.Get());
    else
      gate->MoveUp(gate->wallLeft.Get());
  });
}

void MovingWall::MoveUp(engine::GameObject* objectToMove) {
  if (!objectToMove) return;
  engine::Ref<MovingWall> self(this);
  engine::Ref<engine::GameObject> moved(objectToMove);
  engine::Tweens::MoveY(objectToMove->transform(), moveUp, moveDuration).OnComplete([self, moved] {
    MovingWall* gate = self.Get();
    if (!gate || !moved) return;
    gate->MoveDown(moved.Get());
    // The completion of the descent just started compares this with wallLeft to pick the other
    // wall.
    gate->live_.lastMovedUp = moved;
  });
}

}  // namespace game
