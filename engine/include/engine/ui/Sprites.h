// The interface sprites our code draws at start-up (shapes and icons), found by name.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

/// White shapes with antialiased edges, tinted by the widget colour. Names:
/// "white" (plain square), "panel" (rounded rectangle, nine-slice), "pill" (fully rounded ends,
/// nine-slice), "panel_outline" (rounded frame, nine-slice), "circle", "ring", "star", "check",
/// "cross", "cup", "arrow" (pointing right), "hand" (a pointing hand, finger up), "triangle", "play"
/// (a triangle pointing right), "pause" (two bars), "gear" (eight teeth round a hole).
class Sprites {
 public:
  /// The sprite with this name, or nullptr (and one error line) for an unknown name. The first call
  /// draws every sprite into the shared atlas.
  static const Sprite* Get(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace engine
