// The player's settings of the interface, kept in the settings store (the sound settings are
// audio/SoundSettings.h).
#pragma once

namespace game {

class GameSettings {
 public:
  /// Settings keys (integers).
  static constexpr const char* kReducedMotionKey = "reduced_motion";     ///< 1 on, 0 off (default)
  static constexpr const char* kColorBlindKey = "colorblind_standings";  ///< 1 on, 0 off (default)

  /// Pop-ins shortened to a quick grow without overshoot, and a start button that does not pulse.
  static bool ReducedMotion();
  static void SetReducedMotion(bool on);
  /// The standings name each racer's colour beside its marker.
  static bool ColorBlindStandings();
  static void SetColorBlindStandings(bool on);

  /// Seconds and overshoot of a pop-in under the reduced-motion setting.
  static float PopInDuration(float normal);
};

}  // namespace game
