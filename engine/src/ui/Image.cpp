/*
 * Turns an image component into coloured, textured quads or triangles in window pixels. Build
 * converts the frame to a window rectangle, picks the sprite's or the white texel's atlas
 * coordinates, optionally fits the sprite's aspect, and then hands a Quad to the builder for the
 * image type. The helpers crop or split position and texture coordinates together, so the picture
 * is cut rather than squeezed by a partial fill.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMesh.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Quad {
  glm::vec2 min, max;      // window pixels, y down
  glm::vec2 uvMin, uvMax;  // uvMin at min
};

glm::vec2 Mix(const glm::vec2& a, const glm::vec2& b, const glm::vec2& t) { return a + (b - a) * t; }

void BuildSliced(UiMesh& mesh, const Quad& q, const Sprite& sprite, const glm::vec2& pixelsPerUnit,
                 const glm::vec4& color) {
  // Border widths in window pixels: left, bottom, right, top; shrunk together when they do not fit.
  glm::vec4 b = sprite.border * glm::vec4(pixelsPerUnit.x, pixelsPerUnit.y, pixelsPerUnit.x, pixelsPerUnit.y);
  const glm::vec2 size = q.max - q.min;
  // The sum is saved in w before either side changes, so both shrink by the same factor: borders
  // of 30 and 30 in a width of 40 become 20 and 20.
  if (const float w = b.x + b.z; w > size.x && w > 0) b.x *= size.x / w, b.z *= size.x / w;
  if (const float h = b.y + b.w; h > size.y && h > 0) b.y *= size.y / h, b.w *= size.y / h;
  const float atlas = float(UiAtlas::kSize);
  const float xs[4] = {q.min.x, q.min.x + b.x, q.max.x - b.z, q.max.x};
  // Window y grows downwards, so the top border (w) comes first and the bottom border (y) last.
  const float ys[4] = {q.min.y, q.min.y + b.w, q.max.y - b.y, q.max.y};
  // Texture cuts use the sprite's unshrunk borders in atlas pixels, so a shrunk corner still shows
  // its whole artwork.
  const float us[4] = {q.uvMin.x, q.uvMin.x + sprite.border.x / atlas, q.uvMax.x - sprite.border.z / atlas,
                       q.uvMax.x};
  const float vs[4] = {q.uvMin.y, q.uvMin.y + sprite.border.w / atlas, q.uvMax.y - sprite.border.y / atlas,
                       q.uvMax.y};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // Skips empty cells, such as a side without a border or the middle when the borders fill the
      // rectangle.
      if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
      mesh.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                   {us[col + 1], vs[row + 1]}, color);
    }
}

// Takes the quad by value because it is cropped in place. With x from 100 to 300 and amount 0.25,
// a left fill keeps 100 to 150 and a right fill 250 to 300. For a horizontal fill every origin but
// Right counts as left; otherwise every origin but Top counts as bottom.
void BuildLinearFill(UiMesh& mesh, Quad q, Image::FillMethod method, Image::FillOrigin origin, float amount,
                     const glm::vec4& color) {
  if (method == Image::FillMethod::Horizontal) {
    const float x = q.min.x + (q.max.x - q.min.x) * amount;
    const float u = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * amount;
    if (origin == Image::FillOrigin::Right) {
      q.min.x = q.max.x - (x - q.min.x);
      q.uvMin.x = q.uvMax.x - (u - q.uvMin.x);
    } else {
      q.max.x = x;
      q.uvMax.x = u;
    }
  } else {
    const float height = (q.max.y - q.min.y) * amount;
    const float vSpan = (q.uvMax.y - q.uvMin.y) * amount;
    if (origin == Image::FillOrigin::Top) {
      q.max.y = q.min.y + height;
      q.uvMax.y = q.uvMin.y + vSpan;
    } else {  // from the bottom (window y grows downwards)
      q.min.y = q.max.y - height;
      q.uvMin.y = q.uvMax.y - vSpan;
    }
  }
  mesh.AddQuad(q.min, q.max, q.uvMin, q.uvMax, color);
}

// Draws a fan of triangles from the centre to points on the rectangle's edge. From Top, clockwise,
// with amount 0.25, the angles are 90°, 45° and 0°, which gives two triangles covering the upper
// right quarter.
void BuildRadialFill(UiMesh& mesh, const Quad& q, Image::FillOrigin origin, bool clockwise, float amount,
                     const glm::vec4& color) {
  // Angles are measured counter-clockwise from the right, on the rectangle seen as the square
  // [-1, 1]², so the sweep is linear in angle the way a clock hand moves.
  float start = 0;
  switch (origin) {
    case Image::FillOrigin::Bottom:
      start = -kPi / 2;
      break;
    case Image::FillOrigin::Right:
      start = 0;
      break;
    case Image::FillOrigin::Top:
      start = kPi / 2;
      break;
    case Image::FillOrigin::Left:
      start = kPi;
      break;
  }
  const float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
  const float end = start + sweep;
  std::vector<float> angles{start};
  // Square corners lie at 45° + k·90°; every one strictly inside the sweep is a vertex of the fan.
  const float lo = std::min(start, end), hi = std::max(start, end);
  std::vector<float> corners;
  // Sweeps reach from -450° (Bottom, clockwise) to 540° (Left, counter-clockwise); these corners
  // run from -675° to 765° and cover both ends.
  for (int k = -8; k <= 8; ++k) {
    const float corner = kPi / 4 + float(k) * kPi / 2;
    if (corner > lo + 1e-6f && corner < hi - 1e-6f) corners.push_back(corner);
  }
  // Corners were collected in rising order, but a clockwise sweep visits them in falling order.
  if (clockwise) std::reverse(corners.begin(), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(end);

  const glm::vec2 centre = (q.min + q.max) * 0.5f, half = (q.max - q.min) * 0.5f;
  const auto vertexAt = [&](const glm::vec2& unit) {
    // The unit square has y up while the window and texture coordinates have v down, hence the
    // flipped y here and in the position.
    const glm::vec2 t{(unit.x + 1) * 0.5f, (1 - unit.y) * 0.5f};  // 0..1 from the top-left corner
    return UiVertex{
        {centre.x + unit.x * half.x, centre.y - unit.y * half.y}, Mix(q.uvMin, q.uvMax, t), color};
  };
  const auto onSquare = [](float angle) {
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component pushes the direction out to the square's edge: 45° gives
    // (1, 1), and 30° gives about (1, 0.58).
    return d / std::max(std::abs(d.x), std::abs(d.y));
  };
  const UiVertex c = vertexAt({0, 0});
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    UiVertex a = vertexAt(onSquare(angles[i])), b = vertexAt(onSquare(angles[i + 1]));
    // Triangle winding follows the sweep, so clockwise and counter-clockwise fills wind in
    // opposite ways.
    mesh.AddTriangle(c, a, b);
  }
}

}  // namespace

void Image::Build(UiMesh& mesh, const UiFrame& frame, int windowHeight, const glm::vec4& tinted) const {
  const UiRect r = frame.ToWindow(windowHeight);
  if (r.size.x <= 0 || r.size.y <= 0) return;
  // Without a sprite all corners sample the same white texel, leaving the plain tint.
  Quad q{r.min, r.max(), UiAtlas::Shared().WhiteUv(), UiAtlas::Shared().WhiteUv()};
  if (sprite) {
    q.uvMin = sprite->uvMin;
    q.uvMax = sprite->uvMax;
  }
  // Shrinks one side and centres the result: a 100 by 50 sprite in a 300 by 300 rectangle is drawn
  // 300 by 150. Sliced images skip this and fill the whole rectangle.
  if (preserveAspect && sprite && type != Type::Sliced && sprite->pixelSize.x > 0 &&
      sprite->pixelSize.y > 0) {
    const float aspect = float(sprite->pixelSize.x) / float(sprite->pixelSize.y);
    glm::vec2 size = r.size;
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    q.min = r.center() - size * 0.5f;
    q.max = r.center() + size * 0.5f;
  }
  switch (type) {
    case Type::Simple:
      mesh.AddQuad(q.min, q.max, q.uvMin, q.uvMax, tinted);
      break;
    case Type::Sliced:
      // Border widths must be positive, so the scale is passed without its sign even for a
      // mirrored frame.
      if (sprite && sprite->HasBorder())
        BuildSliced(mesh, q, *sprite, glm::abs(frame.scale), tinted);
      else
        mesh.AddQuad(q.min, q.max, q.uvMin, q.uvMax, tinted);
      break;
    case Type::Filled: {
      const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
      if (amount <= 0) break;
      if (amount >= 1)
        mesh.AddQuad(q.min, q.max, q.uvMin, q.uvMax, tinted);
      else if (fillMethod == FillMethod::Radial360)
        BuildRadialFill(mesh, q, fillOrigin, fillClockwise, amount, tinted);
      else
        BuildLinearFill(mesh, q, fillMethod, fillOrigin, amount, tinted);
      break;
    }
  }
}

void Image::Describe(Fields& f) {
  Graphic::Describe(f);
  f("sprite", sprite);
  f.Enum("type", type, {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Filled", Type::Filled}});
  f.Enum("fillMethod", fillMethod,
         {{"Horizontal", FillMethod::Horizontal},
          {"Vertical", FillMethod::Vertical},
          {"Radial360", FillMethod::Radial360}});
  f.Enum("fillOrigin", fillOrigin,
         {{"Bottom", FillOrigin::Bottom},
          {"Right", FillOrigin::Right},
          {"Top", FillOrigin::Top},
          {"Left", FillOrigin::Left}});
  f("fillClockwise", fillClockwise)("fillAmount", fillAmount)("preserveAspect", preserveAspect);
}

}  // namespace engine
