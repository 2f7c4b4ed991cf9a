/*
 * Draws the built-in interface sprites from formulas and puts them into the shared atlas. The
 * first call to Get or Names builds the library: each recipe's distance function is sampled per
 * pixel, turned into coverage and written to the atlas, and the sprite is recorded with its
 * texture coordinates and border. Shapes are combined with min for union and max for intersection.
 * Later calls just read the finished library.
 */
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/ui/UiAtlas.h"

namespace engine {

namespace {

// Shapes are signed distance functions in sprite pixels (y down, negative inside); each pixel takes
// the coverage of a one-pixel-wide edge ramp at its centre, which antialiases every outline alike.
using Sdf = std::function<float(glm::vec2)>;

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

// Measures to a box shrunk by the radius and then subtracts the radius, which rounds the corners.
// The first term counts outside that inner box and the second inside it. For the panel (1 to 127,
// radius 40) the inner half size is 23, so the centre gives -23 - 40 = -63.
float Box(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius = 0) {
  const glm::vec2 c = (min + max) * 0.5f;
  const glm::vec2 half = (max - min) * 0.5f - glm::vec2(radius);
  const glm::vec2 q = glm::abs(p - c) - half;
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a, ba = b - a;
  // Clamping the projection to the segment gives round ends. The two end points must differ, or
  // this divides by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Keeps the smallest squared distance to an edge and takes one root at the end; the sign comes
// from counting edge crossings. Needs at least one vertex, and neighbouring vertices must differ.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const glm::vec2 e = v[j] - v[i], w = p - v[i];
    const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // Comparing with > at both ends counts a shared vertex once and skips horizontal edges, so the
    // division below has a non-zero divisor.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

std::vector<glm::vec2> StarPoints(glm::vec2 c, float outer, float inner) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36° apart alternate between the outer and inner radius, starting straight up
    // because y grows downwards.
    const float angle = float(i) * 3.14159265f / 5.0f;
    const float r = i % 2 == 0 ? outer : inner;
    points.push_back(c + glm::vec2(std::sin(angle), -std::cos(angle)) * r);
  }
  return points;
}

struct Recipe {
  const char* name;
  int width, height;
  glm::vec4 border;
  Sdf shape;
};

std::vector<Recipe> Recipes() {
  const glm::vec2 mid{64, 64};
  // A five-pointed star reaches less far down than up. Moved down by 4, its tip is at 6 and its
  // lower points near 118, instead of 2 and 114.
  const auto star = StarPoints(mid + glm::vec2(0, 4), 62, 25);
  return {
      {"white", 8, 8, glm::vec4(0), [](glm::vec2) { return -10.0f; }},
      {"panel", 128, 128, glm::vec4(48),
       [](glm::vec2 p) {
         return Box(p, {1, 1}, {127, 127}, 40);
       }},
      {"pill", 128, 128, glm::vec4(63),
       [](glm::vec2 p) {
         // A radius of 63 is half the 126-pixel side, so the box becomes a circle; the 63-pixel
         // borders leave a 2-pixel middle to stretch.
         return Box(p, {1, 1}, {127, 127}, 63);
       }},
      {"panel_outline", 128, 128, glm::vec4(48),
       [](glm::vec2 p) {
         // Negative where the box distance lies between -10 and 0, which leaves a 10-pixel band
         // just inside the edge.
         return std::abs(Box(p, {1, 1}, {127, 127}, 40) + 5) - 5;
       }},
      {"circle", 128, 128, glm::vec4(0), [mid](glm::vec2 p) { return Circle(p, mid, 63); }},
      {"ring", 128, 128, glm::vec4(0), [mid](glm::vec2 p) { return std::abs(Circle(p, mid, 56)) - 7; }},
      {"star", 128, 128, glm::vec4(0), [star](glm::vec2 p) { return Polygon(p, star) - 1; }},
      {"check", 128, 128, glm::vec4(0),
       [](glm::vec2 p) {
         return std::min(Segment(p, {22, 66}, {50, 94}, 10), Segment(p, {50, 94}, {106, 34}, 10));
       }},
      {"cross", 128, 128, glm::vec4(0),
       [](glm::vec2 p) {
         return std::min(Segment(p, {24, 24}, {104, 104}, 11), Segment(p, {104, 24}, {24, 104}, 11));
       }},
      {"cup", 128, 128, glm::vec4(0),
       [](glm::vec2 p) {
         // The bowl is a rim box joined to the part of a circle below y = 40; the term 40 - p.y
         // cuts off the upper part.
         const float bowl =
             std::min(Box(p, {30, 10}, {98, 44}, 3), std::max(Circle(p, {64, 40}, 34), 40 - p.y));
         // A ring from radius 11 to 21, cut at x = 30 so that its inner half does not show inside
         // the bowl.
         const float leftHandle = std::max(std::abs(Circle(p, {30, 40}, 16)) - 5, p.x - 30);
         const float rightHandle = std::max(std::abs(Circle(p, {98, 40}, 16)) - 5, 98 - p.x);
         const float stem = Box(p, {57, 70}, {71, 98});
         const float base = Box(p, {34, 96}, {94, 116}, 4);
         return std::min({bowl, leftHandle, rightHandle, stem, base});
       }},
      {"arrow", 128, 128, glm::vec4(0),
       [](glm::vec2 p) {
         return std::min(Box(p, {12, 50}, {80, 78}, 3), Polygon(p, {{70, 22}, {118, 64}, {70, 106}}));
       }},
      {"hand", 128, 128, glm::vec4(0),
       [](glm::vec2 p) {
         const float finger = Segment(p, {54, 18}, {54, 66}, 11);
         const float palm = Box(p, {40, 60}, {98, 118}, 16);
         const float thumb = Segment(p, {46, 88}, {24, 66}, 10);
         const float curled1 = Segment(p, {70, 60}, {70, 70}, 10);
         const float curled2 = Segment(p, {86, 64}, {86, 74}, 9);
         return std::min({finger, palm, thumb, curled1, curled2});
       }},
      {"triangle", 128, 128, glm::vec4(0),
       [](glm::vec2 p) {
         return Polygon(p, {{64, 10}, {120, 114}, {8, 114}}) - 1;
       }},
      {"play", 128, 128, glm::vec4(0),
       [](glm::vec2 p) {
         return Polygon(p, {{34, 16}, {112, 64}, {34, 112}}) - 2;
       }},
      {"pause", 128, 128, glm::vec4(0),
       [](glm::vec2 p) {
         return std::min(Box(p, {30, 20}, {56, 108}, 7), Box(p, {72, 20}, {98, 108}, 7));
       }},
      {"retry", 128, 128, glm::vec4(0),
       [mid](glm::vec2 p) {
         // Three quarters of a ring, open at the top right, with an arrowhead closing it clockwise.
         const glm::vec2 d = p - mid;
         const float ring = std::abs(glm::length(d) - 40) - 10;
         const float gap = std::min(-d.y, d.x);  // positive in the quarter above and right of the centre
         // Taking the larger value removes the open quarter from the ring.
         const float arc = std::max(ring, gap);
         // The arrowhead points right and is centred on (64, 24), where the middle of the band
         // meets the gap at the top.
         const float head = Polygon(p, {{64, 2}, {96, 24}, {64, 46}});
         return std::min(arc, head);
       }},
      {"burst", 128, 128, glm::vec4(0),
       [mid](glm::vec2 p) {
         // Twelve rays widening outwards, as behind a trophy.
         const glm::vec2 d = p - mid;
         const float r = glm::length(d);
         const float sector = 6.2831853f / 12;
         // The angle is counted in sectors, so whole numbers are ray axes and the distance to the
         // nearest one tells how far off a ray the pixel is.
         const float a = std::atan2(d.y, d.x) / sector;
         const float off = std::abs(a - std::round(a)) * sector;  // radians from the nearest ray's axis
         // Multiplying the angle by the radius turns it into roughly pixels, as the edge ramp
         // expects. The floor of 8 keeps that factor from shrinking to nothing at the centre.
         return std::max(r - 63, (off - 0.13f) * std::max(r, 8.0f));
       }},
      {"gear", 128, 128, glm::vec4(0),
       [mid](glm::vec2 p) {
         // Eight teeth: the outer radius follows a squared-off wave around the circle.
         const glm::vec2 d = p - mid;
         const float r = glm::length(d);
         // Scaling the cosine by 2.5 before clamping flattens the wave, giving an outer radius of
         // 61 on a tooth and 41 between teeth. The other term below cuts the hole of radius 19.
         const float wave = std::clamp(std::cos(8.0f * std::atan2(d.y, d.x)) * 2.5f, -1.0f, 1.0f);
         return std::max(r - (51.0f + 10.0f * wave), 19.0f - r);
       }},
  };
}

struct Library {
  std::map<std::string, Sprite> sprites;
  std::vector<std::string> names;
};

Library BuildLibrary() {
  Library library;
  UiAtlas& atlas = UiAtlas::Shared();
  for (const Recipe& recipe : Recipes()) {
    std::vector<uint8_t> pixels(size_t(recipe.width) * size_t(recipe.height));
    for (int y = 0; y < recipe.height; ++y)
      for (int x = 0; x < recipe.width; ++x) {
        // Samples at the pixel's centre. A distance of 0 gives coverage 0.5 and the byte 128; half
        // a pixel inside or more gives 255.
        const float d = recipe.shape(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
        pixels[size_t(y) * size_t(recipe.width) + size_t(x)] =
            uint8_t(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f));
      }
    const auto at = atlas.Allocate(recipe.width, recipe.height);
    if (!at) {
      LogError("Sprites: the interface atlas is full; sprite \"", recipe.name, "\" is missing");
      // Goes on to the next recipe, so a sprite without room is left out of both the map and the
      // names while the others are still tried.
      continue;
    }
    atlas.Write(*at, recipe.width, recipe.height, pixels.data(), recipe.width);
    Sprite sprite;
    sprite.name = recipe.name;
    // Half a pixel in, so filtering at the sprite's edge never samples the neighbour.
    sprite.uvMin = UiAtlas::Uv(glm::vec2(*at) + 0.5f);
    // With the inset at both ends, a 128-pixel sprite spans 127 pixels of texture coordinates.
    sprite.uvMax = UiAtlas::Uv(glm::vec2(*at) + glm::vec2(recipe.width, recipe.height) - 0.5f);
    sprite.pixelSize = {recipe.width, recipe.height};
    sprite.border = recipe.border;
    library.sprites.emplace(recipe.name, sprite);
    library.names.push_back(recipe.name);
  }
  return library;
}

Library& TheLibrary() {
  // Built once on first use and not changed afterwards, so the pointers Get returns last as long
  // as the library, which owns the sprites.
  static Library library = BuildLibrary();
  return library;
}

}  // namespace

const Sprite* Sprites::Get(const std::string& name) {
  auto& sprites = TheLibrary().sprites;
  if (auto it = sprites.find(name); it != sprites.end()) return &it->second;
  LogError("Sprites: no sprite named \"", name, "\"");
  return nullptr;
}

std::vector<std::string> Sprites::Names() { return TheLibrary().names; }

}  // namespace engine
