/*
 * Keeps the reasons for a suspension as bits of one mask: the first bit stops game time, clearing
 * the last restores it, and the sound is worked out anew from the mask after each change.
 */
#include "core/GameSuspension.h"

#include "audio/SoundSettings.h"
#include "engine/core/Time.h"

namespace game {

namespace {
unsigned held = 0;
float savedTimeScale = 1;

void ApplySound() {
  SoundSettings::SetGameSoundsHeld((held & unsigned(GameSuspension::Reason::Pause)) != 0);
  const unsigned silent =
      unsigned(GameSuspension::Reason::Background) | unsigned(GameSuspension::Reason::Advertisement);
  SoundSettings::SetBackgroundMute((held & silent) != 0);
}
}  // namespace

void GameSuspension::Hold(Reason reason) {
  if (held & unsigned(reason)) return;
  if (held == 0) {
    // Saved only on the first hold; a later one would save the 0 set here.
    savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
  }
  held |= unsigned(reason);
  ApplySound();
}

void GameSuspension::Release(Reason reason) {
  if (!(held & unsigned(reason))) return;
  held &= ~unsigned(reason);
  // With Pause and Background held the mask is 3; releasing Pause leaves 2, so time stays stopped.
  if (held == 0) engine::Time::SetTimeScale(savedTimeScale);
  ApplySound();
}

bool GameSuspension::IsHeld() { return held != 0; }
bool GameSuspension::IsHeld(Reason reason) { return (held & unsigned(reason)) != 0; }

void GameSuspension::ReleaseAll() {
  Release(Reason::Pause);
  Release(Reason::Background);
}

}  // namespace game
