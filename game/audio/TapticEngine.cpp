/*
 * Reads and writes the haptics choice straight through the settings, with no copy kept here.
 */
#include "audio/TapticEngine.h"

#include "engine/platform/Settings.h"

namespace game {

bool TapticEngine::is_HapticEnabled() { return engine::Settings::GetInt(kEnabledKey, 1) == 1; }

void TapticEngine::setHapticEnabled(bool state) { engine::Settings::SetInt(kEnabledKey, state ? 1 : 0); }

}  // namespace game
