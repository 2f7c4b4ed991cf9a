// A text widget: a UTF-8 string laid out in its rectangle with one of nine alignments.
#pragma once

#include <string>

#include "engine/core/Fresh.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text final : public GraphicOf<Text> {
 public:
  void Describe(Fields& f) override;
  std::string text;     ///< UTF-8; '\n' breaks lines
  float fontSize = 48;  ///< canvas units (reference pixels) per em
  bool bold = false;    ///< the font's bold face (Font::Bold)
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;       ///< break lines at spaces to fit the rectangle's width
  float lineSpacing = 1;  ///< multiplies the font's line height
  /// A drop shadow drawn under the glyphs (straight RGBA; alpha 0, the default, draws none). It
  /// fades with the text's own opacity.
  glm::vec4 shadowColor{0, 0, 0, 0};
  /// Where the shadow sits from the glyphs, canvas units: x to the right, y downwards.
  glm::vec2 shadowOffset{0, 6};

  void Build(UiMesh& mesh, const UiFrame& frame, int windowHeight, const glm::vec4& color) const override;

  /// Width and height the text takes at its font size, canvas units, unwrapped.
  glm::vec2 PreferredSize() const;
  /// Height the text takes when wrapped to `width` canvas units (unwrapped when wrap is off).
  float PreferredHeight(float width) const;
  /// The pixel size glyphs are rasterised at for a canvas scale factor.
  int PixelSize(float canvasScale) const;

 private:
  // The last measurement: fitted labels are measured every frame, and their text rarely changes.
  struct Measured {
    std::string text;
    float fontSize = -1, lineSpacing = 0, maxWidth = -1;
    bool bold = false;
    glm::vec2 size{0};
  };
  glm::vec2 Measure(float maxWidth) const;
  mutable Fresh<Measured> measured_;
};

}  // namespace engine
