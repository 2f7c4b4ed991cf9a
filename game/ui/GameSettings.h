// The player's settings of the interface and the sound, kept in the settings store, and how they
// and the game's suspension reach the mixer.
#pragma once

namespace game {

class GameSettings {
 public:
  /// Settings keys (integers).
  static constexpr const char* kSoundVolumeKey = "sound_volume";       ///< 0 … 100, default 100
  static constexpr const char* kSoundEnabledKey = "sound_enabled";     ///< 1 on (default), 0 off
  static constexpr const char* kReducedMotionKey = "reduced_motion";   ///< 1 on, 0 off (default)
  static constexpr const char* kColorBlindKey = "colorblind_standings";  ///< 1 on, 0 off (default)

  /// Volume steps of the settings panel.
  static constexpr int kVolumeStep = 10;

  static int SoundVolume();
  /// Clamped to 0 … 100; stored and heard at once.
  static void SetSoundVolume(int percent);
  static bool SoundEnabled();
  static void SetSoundEnabled(bool enabled);
  /// Pop-ins shortened to a quick grow without overshoot, and a start button that does not pulse.
  static bool ReducedMotion();
  static void SetReducedMotion(bool on);
  /// The standings name each racer's colour beside its marker.
  static bool ColorBlindStandings();
  static void SetColorBlindStandings(bool on);

  /// While the application is in the background (or its window lost the focus) nothing is heard.
  static void SetBackgroundMute(bool muted);
  /// While the pause panel is up the racers' and hazards' sounds are held; the interface's stay.
  static void SetGameSoundsHeld(bool held);

  /// Pushes the volume, the on/off switch and the two holds onto the mixer "Main": "Master" takes
  /// the volume, "Player" and "Enemy" the hold.
  static void ApplyAudio();

  /// Seconds and overshoot of a pop-in under the reduced-motion setting.
  static float PopInDuration(float normal);
};

}  // namespace game
