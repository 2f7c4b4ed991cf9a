// Where the player stands, as the interface reads it from the race core: stage, level, the
// number of stages and whether the stage just raced was won.
#pragma once

namespace game {

class StageInfo {
 public:
  /// GlobalParams.currentStage, 0-based (0 without a roster).
  static int Stage();
  /// MainController.currentLevel, 0-based (0 without a controller).
  static int Level();
  /// The number of tracks of the current level (0 without a level generator).
  static int StageCount();
  /// The last racer of the standings is a bot (true with no racer at all).
  static bool Won();
  /// The stage of the level at which the rate-us popup is shown.
  static bool IsRateUsMoment();
};

}  // namespace game
