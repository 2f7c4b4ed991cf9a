// Haptic feedback: no platform we ship on has a haptic engine we drive (isHapticSupported is
// false), but the player's on/off choice is kept under "haptic_enabled".
#pragma once

namespace game {

class TapticEngine {
 public:
  static constexpr const char* kEnabledKey = "haptic_enabled";

  static bool isHapticSupported() { return false; }

  /// True exactly when the stored value is 1; a fresh install reads 1.
  static bool is_HapticEnabled();
  /// Stores 1 or 0.
  static void setHapticEnabled(bool state);
};

}  // namespace game
