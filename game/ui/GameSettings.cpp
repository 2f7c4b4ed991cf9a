/*
 * Goes to the settings store on each query and keeps no copy, so a changed setting applies from
 * the next call.
 */
#include "ui/GameSettings.h"

#include <algorithm>

#include "engine/platform/Settings.h"

namespace game {

namespace {
// A pop-in under reduced motion: short and without the springy overshoot.
constexpr float kReducedPopIn = 0.12f;
}  // namespace

// Only a stored 1 counts as on.
bool GameSettings::ReducedMotion() { return engine::Settings::GetInt(kReducedMotionKey, 0) == 1; }
void GameSettings::SetReducedMotion(bool on) { engine::Settings::SetInt(kReducedMotionKey, on ? 1 : 0); }

bool GameSettings::ColorBlindStandings() { return engine::Settings::GetInt(kColorBlindKey, 0) == 1; }
void GameSettings::SetColorBlindStandings(bool on) { engine::Settings::SetInt(kColorBlindKey, on ? 1 : 0); }

float GameSettings::PopInDuration(float normal) {
  // The minimum only shortens: 0.5 becomes 0.12, while 0.05 stays 0.05.
  return ReducedMotion() ? std::min(normal, kReducedPopIn) : normal;
}

}  // namespace game
