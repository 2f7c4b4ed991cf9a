/*
 * Setters write to the settings store and getters read it back each time, so there is no second
 * copy to keep in step. The sound setters and the two runtime holds end in ApplyAudio, which works
 * out the mixer's volumes afresh from all of them, so the order of changes does not matter.
 * Reduced motion acts on pop-ins through PopInDuration.
 */
#include "ui/GameSettings.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/platform/Settings.h"

namespace game {

namespace {

// Runtime holds: never stored, gone with the process.
bool backgroundMute = false;
bool gameSoundsHeld = false;

// A pop-in under reduced motion: short and without the springy overshoot.
constexpr float kReducedPopIn = 0.12f;

}  // namespace

// Clamped on reading as well, so a stored value outside the range, such as 150, counts as 100.
int GameSettings::SoundVolume() { return std::clamp(engine::Settings::GetInt(kSoundVolumeKey, 100), 0, 100); }

void GameSettings::SetSoundVolume(int percent) {
  engine::Settings::SetInt(kSoundVolumeKey, std::clamp(percent, 0, 100));
  ApplyAudio();
}

bool GameSettings::SoundEnabled() { return engine::Settings::GetInt(kSoundEnabledKey, 1) == 1; }

void GameSettings::SetSoundEnabled(bool enabled) {
  engine::Settings::SetInt(kSoundEnabledKey, enabled ? 1 : 0);
  ApplyAudio();
}

bool GameSettings::ReducedMotion() { return engine::Settings::GetInt(kReducedMotionKey, 0) == 1; }
void GameSettings::SetReducedMotion(bool on) { engine::Settings::SetInt(kReducedMotionKey, on ? 1 : 0); }

bool GameSettings::ColorBlindStandings() { return engine::Settings::GetInt(kColorBlindKey, 0) == 1; }
void GameSettings::SetColorBlindStandings(bool on) { engine::Settings::SetInt(kColorBlindKey, on ? 1 : 0); }

void GameSettings::SetBackgroundMute(bool muted) {
  backgroundMute = muted;
  ApplyAudio();
}

void GameSettings::SetGameSoundsHeld(bool held) {
  gameSoundsHeld = held;
  ApplyAudio();
}

void GameSettings::ApplyAudio() {
  const auto mixer = engine::Assets::Find<engine::AudioMixer>("Main");
  if (!mixer) return;
  const bool audible = SoundEnabled() && !backgroundMute;
  // Volume 70 gives 0.7. Switching off or muting gives 0 but leaves the stored volume alone, so it
  // comes back afterwards.
  mixer->master()->volume = audible ? float(SoundVolume()) / 100.0f : 0.0f;
  for (const char* group : {"Player", "Enemy"})
    if (auto found = mixer->FindGroup(group)) found->volume = gameSoundsHeld ? 0.0f : 1.0f;
}

// A normal 0.5 s becomes 0.12 s, while a length already below 0.12 s is kept.
float GameSettings::PopInDuration(float normal) { return ReducedMotion() ? std::min(normal, kReducedPopIn) : normal; }

}  // namespace game
