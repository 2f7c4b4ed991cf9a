/*
 * Finds the graphics choice in the command line option first and the settings store second, and
 * converts it between enum, stored integer and word. Name holds the words and Parse searches
 * through it, so a new choice needs a word there, an entry in Parse's list and a place in Next's
 * cycle.
 */
#include "graphics/GraphicsSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/Options.h"
#include "engine/platform/Settings.h"

namespace game {

namespace {

constexpr const char* kOption = "graphics";

// Keeps a stored number outside 0 to 3 from becoming an enum value: 7 gives nothing, and Current
// then falls back to auto.
std::optional<GraphicsChoice> FromStored(int value) {
  if (value < int(GraphicsChoice::Auto) || value > int(GraphicsChoice::High)) return std::nullopt;
  return GraphicsChoice(value);
}

}  // namespace

GraphicsChoice GraphicsSettings::Current() {
  // A word that Parse does not know is passed over here, and the stored choice decides;
  // CheckOption is what reports it.
  if (engine::Options::Has(kOption))
    if (const auto chosen = Parse(engine::Options::Get(kOption))) return *chosen;
  return FromStored(engine::Settings::GetInt(kKey, 0)).value_or(GraphicsChoice::Auto);
}

void GraphicsSettings::Store(GraphicsChoice choice) {
  // The enum's own number is stored, so renumbering GraphicsChoice would change what saved
  // settings mean.
  engine::Settings::SetInt(kKey, int(choice));
  // The player's pick speaks for the rest of the run, over what the command line said.
  if (engine::Options::Has(kOption)) engine::Options::Set(kOption, Name(choice));
}

GraphicsChoice GraphicsSettings::Next(GraphicsChoice choice) {
  switch (choice) {
    case GraphicsChoice::Auto:
      return GraphicsChoice::High;
    case GraphicsChoice::High:
      return GraphicsChoice::Medium;
    case GraphicsChoice::Medium:
      return GraphicsChoice::Low;
    case GraphicsChoice::Low:
      return GraphicsChoice::Auto;
  }
  return GraphicsChoice::Auto;
}

const char* GraphicsSettings::Name(GraphicsChoice choice) {
  switch (choice) {
    case GraphicsChoice::Auto:
      return "auto";
    case GraphicsChoice::Low:
      return "low";
    case GraphicsChoice::Medium:
      return "medium";
    case GraphicsChoice::High:
      return "high";
  }
  return "auto";
}

// The match is exact and case counts: "high" is found, "High" gives nothing.
std::optional<GraphicsChoice> GraphicsSettings::Parse(std::string_view name) {
  for (GraphicsChoice choice :
       {GraphicsChoice::Auto, GraphicsChoice::Low, GraphicsChoice::Medium, GraphicsChoice::High})
    if (name == Name(choice)) return choice;
  return std::nullopt;
}

bool GraphicsSettings::CheckOption() {
  if (!engine::Options::Has(kOption) || Parse(engine::Options::Get(kOption))) return true;
  engine::LogError("--graphics takes low, medium, high or auto; got \"", engine::Options::Get(kOption), "\"");
  return false;
}

}  // namespace game
