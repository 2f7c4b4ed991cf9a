// The player's sound settings, kept in the settings store, and the holds the game's suspension puts
// on the sound; all of it reaches the mixer "Main".
#pragma once

namespace game {

class SoundSettings {
 public:
  /// Settings keys (integers).
  static constexpr const char* kSoundVolumeKey = "sound_volume";    ///< 0 … 100, default 100
  static constexpr const char* kSoundEnabledKey = "sound_enabled";  ///< 1 on (default), 0 off

  /// Volume steps of the settings panel.
  static constexpr int kVolumeStep = 10;

  static int SoundVolume();
  /// Clamped to 0 … 100; stored and heard at once.
  static void SetSoundVolume(int percent);
  static bool SoundEnabled();
  static void SetSoundEnabled(bool enabled);

  /// While the application is in the background (or its window lost the focus) nothing is heard.
  static void SetBackgroundMute(bool muted);
  /// While the pause panel is up the racers' and hazards' sounds are held; the interface's stay.
  static void SetGameSoundsHeld(bool held);

  /// Pushes the volume, the on/off switch and the two holds onto the mixer "Main": "Master" takes
  /// the volume, "Player" and "Enemy" the hold.
  static void ApplyAudio();
};

}  // namespace game
