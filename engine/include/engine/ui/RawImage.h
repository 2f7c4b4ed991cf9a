// A widget that shows a picture of its own (UiTexture), such as the frames of a video player, over
// its rectangle.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTexture.h"

namespace engine {

/// Draws `texture` tinted by the colour. Without a texture, or while it is still empty, it draws
/// a plain rectangle of the colour, like an Image without a sprite.
class RawImage final : public GraphicOf<RawImage> {
 public:
  std::shared_ptr<UiTexture> texture;  ///< shared with whatever fills it (a video player)
  /// The part of the texture shown: x, y of the top-left corner, width, height, in 0..1.
  glm::vec4 uvRect{0, 0, 1, 1};
  /// Fit the picture's aspect inside the rectangle (letterboxed) instead of stretching it.
  bool preserveAspect = true;

  void Describe(Fields& f) override;
  void Build(UiMesh& mesh, const UiFrame& frame, int windowHeight, const glm::vec4& color) const override;
};

}  // namespace engine
