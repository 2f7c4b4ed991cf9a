#include "ghost/GhostSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/Options.h"
#include "engine/platform/Settings.h"

namespace game {

namespace {

constexpr const char* kOption = "ghost";

}  // namespace

bool GhostSettings::Enabled() {
  if (engine::Options::Has(kOption)) {
    const std::string value = engine::Options::Get(kOption);
    if (value == "on" || value == "off") return value == "on";
  }
  return engine::Settings::GetInt(kKey, 0) == 1;
}

void GhostSettings::SetEnabled(bool on) {
  engine::Settings::SetInt(kKey, on ? 1 : 0);
  // The player's switch speaks for the rest of the run, over what the command line said.
  if (engine::Options::Has(kOption)) engine::Options::Set(kOption, on ? "on" : "off");
}

bool GhostSettings::CheckOption() {
  if (!engine::Options::Has(kOption)) return true;
  const std::string value = engine::Options::Get(kOption);
  if (value == "on" || value == "off") return true;
  engine::LogError("--ghost takes on or off; got \"", value, "\"");
  return false;
}

}  // namespace game
