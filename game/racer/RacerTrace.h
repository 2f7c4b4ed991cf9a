// How the trace and the standings name a racer.
#pragma once

#include <string>

#include "engine/core/Trace.h"

namespace engine {
class GameObject;
}

namespace game {

class RacerTrace {
 public:
  /// {"name", "color", "bot"} of a racer: its Player's display name and colour name, and
  /// PlayerControls.isBot; the player's racer is named "Player".
  static engine::trace::Fields Fields(const engine::GameObject& racer);
  /// The "name" of Fields.
  static std::string Name(const engine::GameObject& racer);
  /// PlayerControls.isBot (false for an object without PlayerControls).
  static bool IsBot(const engine::GameObject& racer);
};

}  // namespace game
