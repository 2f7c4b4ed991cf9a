// Surface properties of a mesh: named colours, of which "_Color" tints the lit surface.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

/// A set of named colour properties. Renderers share a material through std::shared_ptr; a
/// renderer's `material()` gives it its own copy before the first change (see Renderer).
class Material {
 public:
  /// The colour the renderer shades with.
  static constexpr const char* kColor = "_Color";

  Material() = default;
  explicit Material(const glm::vec4& color) : color_(color) {}
  static std::shared_ptr<Material> Create(const glm::vec4& color = glm::vec4(1)) {
    return std::make_shared<Material>(color);
  }

  /// Sets a colour property (straight RGBA in [0, 1]); adds it if the material has none of that name.
  void SetColor(const std::string& property, const glm::vec4& color);
  /// The property's colour; opaque white for "_Color" by default, transparent black for an unknown name.
  glm::vec4 GetColor(const std::string& property) const;
  bool HasProperty(const std::string& property) const;

  /// Shortcuts for "_Color".
  const glm::vec4& color() const { return color_; }
  void SetColor(const glm::vec4& color) { color_ = color; }

  std::string name;

 private:
  glm::vec4 color_{1.0f};
  std::vector<std::pair<std::string, glm::vec4>> others_;
};

template <>
struct AssetTraits<Material> {
  static constexpr const char* kKind = "material";
};

}  // namespace engine
