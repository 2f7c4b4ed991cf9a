// An image widget: a tinted sprite, plain, nine-sliced or partly filled.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image final : public GraphicOf<Image> {
 public:
  void Describe(Fields& f) override;
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Horizontal: Left or Right. Vertical: Bottom or Top. Radial360: where the sweep starts.
  enum class FillOrigin { Bottom, Right, Top, Left };

  const Sprite* sprite = nullptr;  ///< nullptr draws a plain rectangle of the colour
  /// Simple by default; a sprite with borders (e.g. "panel") should be Sliced.
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;    ///< Radial360 only
  float fillAmount = 1;         ///< 0..1, used when type is Filled
  bool preserveAspect = false;  ///< Simple and Filled: fit the sprite's aspect inside the rectangle

  void Build(UiMesh& mesh, const UiFrame& frame, int windowHeight, const glm::vec4& color) const override;
};

}  // namespace engine
