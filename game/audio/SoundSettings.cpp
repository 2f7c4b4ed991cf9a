/*
 * Holds the stored volume and switch together with two process-wide holds. The setters change only
 * their own value and then call ApplyAudio, which works out the mixer levels afresh from all four.
 * Holds can therefore be set and lifted in any order without one restoring a level another had
 * set.
 */
#include "audio/SoundSettings.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/platform/Settings.h"

namespace game {

namespace {
// Runtime holds: never stored, gone with the process.
bool backgroundMute = false;
bool gameSoundsHeld = false;
}  // namespace

int SoundSettings::SoundVolume() {
  return std::clamp(engine::Settings::GetInt(kSoundVolumeKey, 100), 0, 100);
}

void SoundSettings::SetSoundVolume(int percent) {
  engine::Settings::SetInt(kSoundVolumeKey, std::clamp(percent, 0, 100));
  ApplyAudio();
}

// Just the stored value 1 counts as on; a stray 2 reads as off.
bool SoundSettings::SoundEnabled() { return engine::Settings::GetInt(kSoundEnabledKey, 1) == 1; }

void SoundSettings::SetSoundEnabled(bool enabled) {
  engine::Settings::SetInt(kSoundEnabledKey, enabled ? 1 : 0);
  ApplyAudio();
}

void SoundSettings::SetBackgroundMute(bool muted) {
  backgroundMute = muted;
  ApplyAudio();
}

void SoundSettings::SetGameSoundsHeld(bool held) {
  gameSoundsHeld = held;
  ApplyAudio();
}

// Without a mixer the values stay kept, and a later call applies them. A stored 70, switched on
// and unmuted, gives the master 0.7.
void SoundSettings::ApplyAudio() {
  const auto mixer = engine::Assets::Find<engine::AudioMixer>("Main");
  if (!mixer) return;
  const bool audible = SoundEnabled() && !backgroundMute;
  mixer->master()->volume = audible ? float(SoundVolume()) / 100.0f : 0.0f;
  for (const char* group : {"Player", "Enemy"})
    if (auto found = mixer->FindGroup(group)) found->volume = gameSoundsHeld ? 0.0f : 1.0f;
}

}  // namespace game
