// A gate of two walls: both descend together, then they rise and fall one at a time, left first,
// in a fixed alternation driven by the tweens' completions.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/GameObject.h"

namespace game {

class MovingWall final : public engine::Behaviour<MovingWall> {
 public:
  float moveDown = 0;      ///< world y of a lowered wall: an absolute height, not an offset
  float moveUp = 0;        ///< world y of a raised wall, absolute
  float moveDuration = 0;  ///< seconds of every single descent or rise; typical 0.8 to 1.2
  engine::Ref<engine::GameObject> wallLeft;
  engine::Ref<engine::GameObject> wallRight;

  void Describe(engine::Fields& f) override;
  /// The common first descent of both walls.
  void Start() override;

  /// Tweens the wall's world y to moveDown; once both walls have been down, every completed descent
  /// starts the next rise: the right wall after the left one, the left wall otherwise.
  void MoveDown(engine::GameObject* objectToMove);
  /// Tweens the wall's world y to moveUp, then straight back down.
  void MoveUp(engine::GameObject* objectToMove);

  bool leftDown() const { return live_.leftDown; }
  bool rightDown() const { return live_.rightDown; }
  engine::GameObject* lastMovedUp() const { return live_.lastMovedUp.Get(); }

 private:
  struct Live {
    bool leftDown = false;
    bool rightDown = false;
    engine::Ref<engine::GameObject> lastMovedUp;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
