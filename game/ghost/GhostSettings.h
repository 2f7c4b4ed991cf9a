// The "Ghost of your best run" setting, off by default, kept in the settings store;
// "--ghost on|off" overrides it for one run.
#pragma once

namespace game {

class GhostSettings {
 public:
  /// Settings key (integer): 1 on, 0 off (default).
  static constexpr const char* kKey = "ghost_best_run";

  /// Whether this run records best runs and shows them: --ghost when it says on or off, else the
  /// stored setting.
  static bool Enabled();
  /// Stores the player's switch; it holds from now on, over --ghost too.
  static void SetEnabled(bool on);
  /// False, with a line saying what it takes, when --ghost is neither on nor off.
  static bool CheckOption();
};

}  // namespace game
