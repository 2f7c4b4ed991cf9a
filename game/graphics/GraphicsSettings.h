// The player's graphics choice, kept in the settings store: auto (the default) or a fixed tier.
// "--graphics low|medium|high|auto" overrides it for one run.
#pragma once

#include <optional>
#include <string_view>

namespace game {

enum class GraphicsChoice { Auto = 0, Low = 1, Medium = 2, High = 3 };

class GraphicsSettings {
 public:
  /// Settings key (integer): 0 auto (default), 1 low, 2 medium, 3 high.
  static constexpr const char* kKey = "graphics";

  /// The choice this run draws with: --graphics when it names one, else the stored one.
  static GraphicsChoice Current();
  /// Stores the player's pick; it is the current choice from now on, over --graphics too.
  static void Store(GraphicsChoice choice);
  /// The choice after `choice` in the settings panel's cycle: auto, high, medium, low, auto...
  static GraphicsChoice Next(GraphicsChoice choice);

  /// "auto", "low", "medium" or "high".
  static const char* Name(GraphicsChoice choice);
  static std::optional<GraphicsChoice> Parse(std::string_view name);
  /// False, with a line saying what it takes, when --graphics names no choice.
  static bool CheckOption();
};

}  // namespace game
