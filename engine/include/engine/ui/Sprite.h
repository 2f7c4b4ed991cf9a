// A named region of the interface atlas, optionally with nine-slice borders.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Assets.h"

namespace engine {

/// Sprites live for the program's run; widgets hold plain pointers to them.
struct Sprite {
  std::string name;
  glm::vec2 uvMin{0}, uvMax{0};  ///< atlas texture coordinates; uvMin is the top-left corner
  glm::ivec2 pixelSize{0};       ///< size in atlas pixels
  /// Nine-slice borders in sprite pixels: left, bottom, right, top. Zero for plain sprites. Drawn
  /// borders measure the same number of canvas units.
  glm::vec4 border{0};
  bool HasBorder() const { return border != glm::vec4(0); }
};

template <>
struct AssetTraits<Sprite> {
  static constexpr const char* kKind = "sprite";
};

}  // namespace engine
