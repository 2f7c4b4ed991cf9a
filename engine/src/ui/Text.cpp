/*
 * Measures text and lays it out as glyph quads. Both paths decode the string, break it into lines
 * in raster pixels with BreakLines and read the font's metrics. Measure then scales to canvas
 * units and remembers its last result, while Build scales to window pixels, aligns the block and
 * emits an optional shadow pass before the text. Line breaking uses the advances of the rasterised
 * size, so measuring at scale 1 and building at the canvas scale can differ slightly.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine {

namespace {

struct Line {
  size_t begin = 0, end = 0;  // code points [begin, end)
  float width = 0;            // raster pixels, without trailing spaces
};

float Advance(Font& font, char32_t c, int pixelSize) { return font.GetGlyph(c, pixelSize).advance; }

/// Splits into lines at '\n' and, when `maxWidth` > 0, at the last space that keeps a line within it.
std::vector<Line> BreakLines(Font& font, const std::u32string& s, int pixelSize, float maxWidth) {
  std::vector<Line> lines;
  Line line;
  float width = 0;
  size_t lastSpace = std::u32string::npos;
  // Leaves out trailing spaces so that they do not shift centred or right-aligned lines.
  const auto widthOf = [&](size_t begin, size_t end) {
    while (end > begin && s[end - 1] == U' ') --end;
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += Advance(font, s[i], pixelSize);
    return w;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    if (c == U'\n') {
      line.end = i;
      line.width = widthOf(line.begin, line.end);
      lines.push_back(line);
      line = Line{i + 1, i + 1, 0};
      width = 0;
      lastSpace = std::u32string::npos;
      continue;
    }
    width += Advance(font, c, pixelSize);
    if (c == U' ') lastSpace = i;
    // A space may hang past the edge; the break waits for the next visible character. A word with
    // no space before it on the line is not split and runs over.
    if (maxWidth > 0 && width > maxWidth && c != U' ' && lastSpace != std::u32string::npos &&
        lastSpace >= line.begin) {
      line.end = lastSpace;
      line.width = widthOf(line.begin, line.end);
      lines.push_back(line);
      // The new line starts after the space, so the space belongs to neither line. The characters
      // already read since then are measured again for the new width.
      line = Line{lastSpace + 1, lastSpace + 1, 0};
      width = 0;
      for (size_t k = line.begin; k <= i; ++k) width += Advance(font, s[k], pixelSize);
      lastSpace = std::u32string::npos;
    }
  }
  // The last line is added even when empty, so the result has at least one line and the callers'
  // size() - 1 cannot wrap around.
  line.end = s.size();
  line.width = widthOf(line.begin, line.end);
  lines.push_back(line);
  return lines;
}

}  // namespace

int Text::PixelSize(float canvasScale) const {
  return Font::ClampPixelSize(int(std::lround(fontSize * canvasScale)));
}

glm::vec2 Text::Measure(float maxWidth) const {
  Measured& m = measured_;
  // One remembered result, compared against every input used below. Any new field that affects the
  // size must be added here and to the assignments at the end.
  if (m.text == text && m.fontSize == fontSize && m.bold == bold && m.lineSpacing == lineSpacing &&
      m.maxWidth == maxWidth)
    return m.size;
  Font& font = bold ? Font::Bold() : Font::Default();
  const int pixelSize = PixelSize(1);
  // Undoes the rounding of the raster size: a fontSize of 14.4 rasterised at 14 gives a factor of
  // about 1.029. The wrap width is divided by it, and a width of 0 still means no wrapping.
  const float toUnits = fontSize / float(pixelSize);
  const auto lines = BreakLines(font, DecodeUtf8(text), pixelSize, maxWidth / toUnits);
  float width = 0;
  for (const Line& line : lines) width = std::max(width, line.width);
  const FontMetrics metrics = font.Metrics(pixelSize);
  // Three lines take two line steps plus one ascender and one descender.
  const float height =
      metrics.lineHeight * lineSpacing * float(lines.size() - 1) + metrics.ascender + metrics.descender;
  m.text = text;
  m.fontSize = fontSize;
  m.bold = bold;
  m.lineSpacing = lineSpacing;
  m.maxWidth = maxWidth;
  m.size = glm::vec2(width, height) * toUnits;
  return m.size;
}

glm::vec2 Text::PreferredSize() const {
  if (fontSize <= 0) return glm::vec2(0);
  return Measure(0);
}

float Text::PreferredHeight(float width) const {
  if (fontSize <= 0) return 0;
  // Passing 0 turns wrapping off, leaving breaks at '\n' alone.
  return Measure(wrap && width > 0 ? width : 0).y;
}

void Text::Build(UiMesh& mesh, const UiFrame& frame, int windowHeight, const glm::vec4& tinted) const {
  if (text.empty() || fontSize <= 0) return;
  const UiRect r = frame.ToWindow(windowHeight);
  // Removing the canvas scale leaves the scale of the element and its ancestors, which stretches
  // quads and does not change the raster size.
  const glm::vec2 elementScale = glm::abs(frame.scale) / frame.canvasScale;
  if (elementScale.x <= 0 || elementScale.y <= 0) return;
  Font& font = bold ? Font::Bold() : Font::Default();
  const int pixelSize = PixelSize(frame.canvasScale);
  // Raster pixels to window pixels: the raster size is rounded, and pop-in scales stretch quads
  // instead of rasterising a new size every frame.
  const glm::vec2 k = elementScale * (fontSize * frame.canvasScale / float(pixelSize));
  // Line starts and baselines are rounded to whole pixels just when glyphs are drawn at their
  // raster size; rounding a line in the middle of a scale animation would make it jitter.
  const bool snap = std::abs(k.x - 1) < 1e-3f && std::abs(k.y - 1) < 1e-3f;

  const std::u32string s = DecodeUtf8(text);
  const auto lines = BreakLines(font, s, pixelSize, wrap ? r.size.x / k.x : 0);
  const FontMetrics m = font.Metrics(pixelSize);
  const float step = m.lineHeight * lineSpacing;
  const float total = (step * float(lines.size() - 1) + m.ascender + m.descender) * k.y;

  const int a = int(alignment);
  // Relies on TextAnchor running row by row from the upper left: value 5 gives column 2 and row 1.
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float baseline = r.min.y + m.ascender * k.y;
  // Text taller than its rectangle makes this negative, so it overflows equally above and below.
  if (row == 1) baseline += (r.size.y - total) * 0.5f;
  if (row == 2) baseline += r.size.y - total;

  // The drop shadow first, under the glyphs; it fades with the text.
  const bool shadowed = shadowColor.a > 0;
  const glm::vec2 shadowShift = shadowOffset * glm::abs(frame.scale);  // window pixels are y down too
  const glm::vec4 shadow{glm::vec3(shadowColor), shadowColor.a * tinted.a};
  // Pass 0 draws the shadow and pass 1 the text; without a shadow the loop starts at 1.
  for (int pass = shadowed ? 0 : 1; pass < 2; ++pass) {
    const glm::vec2 shift = pass == 0 ? shadowShift : glm::vec2(0);
    const glm::vec4& passColor = pass == 0 ? shadow : tinted;
    float lineBaseline = baseline;
    for (const Line& line : lines) {
      float pen = r.min.x;
      if (column == 1) pen += (r.size.x - line.width * k.x) * 0.5f;
      if (column == 2) pen += r.size.x - line.width * k.x;
      if (snap) pen = std::round(pen);
      const float y = snap ? std::round(lineBaseline) : lineBaseline;
      for (size_t i = line.begin; i < line.end; ++i) {
        const Glyph& g = font.GetGlyph(s[i], pixelSize);
        if (g.inAtlas) {
          // The bearing is measured upwards from the baseline, so it is subtracted in y-down
          // window pixels.
          const glm::vec2 min =
              glm::vec2{pen + float(g.bearing.x) * k.x, y - float(g.bearing.y) * k.y} + shift;
          mesh.AddQuad(min, min + glm::vec2(g.size) * k, g.uvMin, g.uvMax, passColor);
        }
        // The pen also moves for glyphs that are not in the atlas, which keeps spaces and undrawn
        // glyphs as gaps.
        pen += g.advance * k.x;
      }
      lineBaseline += step * k.y;
    }
  }
}

void Text::Describe(Fields& f) {
  Graphic::Describe(f);
  f("text", text)("fontSize", fontSize)("bold", bold);
  f.Enum("alignment", alignment,
         {{"UpperLeft", TextAnchor::UpperLeft},
          {"UpperCenter", TextAnchor::UpperCenter},
          {"UpperRight", TextAnchor::UpperRight},
          {"MiddleLeft", TextAnchor::MiddleLeft},
          {"MiddleCenter", TextAnchor::MiddleCenter},
          {"MiddleRight", TextAnchor::MiddleRight},
          {"LowerLeft", TextAnchor::LowerLeft},
          {"LowerCenter", TextAnchor::LowerCenter},
          {"LowerRight", TextAnchor::LowerRight}});
  f("wrap", wrap)("lineSpacing", lineSpacing)("shadowColor", shadowColor)("shadowOffset", shadowOffset);
}

}  // namespace engine
