// What Image and Text put into the interface mesh, checked on the CPU: fills cover the right share
// and side of their rectangle, text lands where its alignment says, sprites are drawn shapes.
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMesh.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

// Asks single widgets for their triangles and checks the geometry with no frame run and no GL
// context. MeshOf calls a widget's Build with its current frame, so a changed property or size
// counts at once; the tests then measure area, centroid, bounds and vertex counts. Positions are
// window pixels with y growing down, and vertices come in threes, one triangle each, six to a
// quad. Sprite shapes are read from the shared atlas instead, and group opacity from the widget's
// effective colour.
class WidgetMeshTest : public UiFixture {
 protected:
  // The base constructor runs first and sets the half-size view, so this size is the one that
  // holds.
  WidgetMeshTest() { Screen::SetSize(1080, 1920); }  // one canvas unit per pixel
  template <typename W>
  UiMesh MeshOf(const W& widget) {
    UiMesh mesh;
    // Passes the widget's own colour, so the opacity of surrounding groups does not enter the
    // mesh.
    widget.Build(mesh, RectTransform::FrameOf(widget.gameObject()), Screen::height(), widget.color);
    return mesh;
  }
  // Weights each triangle's middle by its area. A plain average of the vertices would lean towards
  // wherever the shape is cut into more triangles. A mesh without area gives (0, 0).
  static glm::vec2 Centroid(const UiMesh& mesh) {
    glm::vec2 sum{0};
    float area = 0;
    for (size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
      const glm::vec2 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position,
                      c = mesh.vertices[i + 2].position;
      // Half the absolute cross product of two edges; the absolute value makes the winding
      // irrelevant.
      const float t = 0.5f * std::abs((b - a).x * (c - a).y - (b - a).y * (c - a).x);
      sum += (a + b + c) / 3.0f * t;
      area += t;
    }
    return area > 0 ? sum / area : glm::vec2(0);
  }
  static glm::vec4 Bounds(const UiMesh& mesh) {  // min x, min y, max x, max y
    // Starts inside out so that the first vertex sets all four limits. An empty mesh keeps these
    // values, with min above max.
    glm::vec4 b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const UiVertex& v : mesh.vertices)
      b = {std::min(b.x, v.position.x), std::min(b.y, v.position.y), std::max(b.z, v.position.x),
           std::max(b.w, v.position.y)};
    return b;
  }
};

/// Per axis: side > 0 wants offset > margin, side < 0 wants offset < -margin, 0 wants |offset| <= margin.
void ExpectSide(const glm::vec2& offset, const glm::vec2& side, float margin, const std::string& what) {
  for (int axis = 0; axis < 2; ++axis) {
    const bool ok = side[axis] > 0   ? offset[axis] > margin
                    : side[axis] < 0 ? offset[axis] < -margin
                                     : std::abs(offset[axis]) <= margin;
    EXPECT_TRUE(ok) << what << ": axis " << axis << " offset " << offset[axis];
  }
}

struct FillCase {
  Image::FillMethod method;
  Image::FillOrigin origin;
  bool clockwise;
  float amount;
  // Zero on both axes turns the side check off.
  glm::vec2 centroidSide;  // sign of (centroid - centre) per axis in window pixels, 0 for "on the centre"
};

TEST_F(WidgetMeshTest, FillCoversItsShareFromItsOrigin) {
  using M = Image::FillMethod;
  using O = Image::FillOrigin;
  // Worked example: Radial360 from the right, anticlockwise, 0.125 is a 45° sweep upwards. It cuts
  // the triangle (0, 0), (200, 0), (200, -200) from the centre, with area 20000 = 160000 / 8 and
  // centroid (133, -67), hence the side {1, -1}.
  const std::vector<FillCase> cases = {
      {M::Horizontal, O::Left, true, 0.25f, {-1, 0}},   {M::Horizontal, O::Right, true, 0.4f, {1, 0}},
      {M::Vertical, O::Bottom, true, 0.5f, {0, 1}},     {M::Radial360, O::Top, true, 0.25f, {1, -1}},
      {M::Radial360, O::Top, false, 0.25f, {-1, -1}},   {M::Radial360, O::Bottom, true, 0.5f, {-1, 0}},
      {M::Radial360, O::Right, false, 0.125f, {1, -1}}, {M::Radial360, O::Top, true, 0.75f, {0, 0}},
      {M::Radial360, O::Left, true, 1.0f, {0, 0}},      {M::Horizontal, O::Left, true, 0.0f, {0, 0}},
  };
  for (const FillCase& c : cases) {
    GameObject& object = Panel("fill", {0, 0}, {400, 400});
    Image& image = *object.GetComponent<Image>();
    image.type = Image::Type::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const UiMesh mesh = MeshOf(image);
    const std::string what = "method " + std::to_string(int(c.method)) + " origin " +
                             std::to_string(int(c.origin)) + " amount " + std::to_string(c.amount);
    // Radial sweeps at multiples of 45° cut the square into exact shares.
    EXPECT_NEAR(mesh.Area(), 400 * 400 * c.amount, 1.0f) << what;
    // An empty fill has no centroid to compare, and a full one is centred. The three-quarter case
    // is checked by area alone: its centroid lies about 33 pixels right of and below the centre.
    if (c.amount > 0 && c.amount < 1 && c.centroidSide != glm::vec2(0)) {
      const glm::vec2 off = Centroid(mesh) - CentreOf(object);
      // One pixel of margin keeps rounding from passing as a shift; the half fill from the bottom,
      // for example, is off by 0 and 100.
      ExpectSide(off, c.centroidSide, 1, what);
    }
    object.SetActive(false);
  }
}

TEST_F(WidgetMeshTest, SlicedPanelKeepsItsCornersAtBorderSize) {
  GameObject& object = Panel("panel", {0, 0}, {600, 200});
  Image& image = *object.GetComponent<Image>();
  image.sprite = Sprites::Get("panel");
  image.type = Image::Type::Sliced;
  const UiMesh mesh = MeshOf(image);
  // Three columns by three rows of quads, with six vertices each.
  ASSERT_EQ(mesh.vertices.size(), 9u * 6u);
  EXPECT_NEAR(mesh.Area(), 600 * 200, 1.0f);
  const UiRect r = object.GetComponent<RectTransform>()->ScreenRect();
  // The first quad is the top-left corner, border × border canvas units.
  EXPECT_EQ(mesh.vertices[0].position, r.min);
  // The second vertex is the quad's top-right corner, so only x moves, by the left border. It
  // equals the border's own units because the canvas scale is 1 here.
  EXPECT_EQ(mesh.vertices[1].position - r.min, glm::vec2(image.sprite->border.x, 0));
}

TEST_F(WidgetMeshTest, SpritesAreDrawnShapes) {
  for (const char* name : {"panel", "circle", "ring", "star", "check", "cup", "arrow", "hand"}) {
    const Sprite* sprite = Sprites::Get(name);
    ASSERT_NE(sprite, nullptr) << name;
    // Sprites store their place as a fraction of the atlas; times the atlas size it becomes the
    // pixel of the sprite's first corner.
    const glm::ivec2 at = glm::ivec2(sprite->uvMin * float(UiAtlas::kSize));
    int covered = 0;
    for (int y = 0; y < sprite->pixelSize.y; ++y)
      for (int x = 0; x < sprite->pixelSize.x; ++x) covered += UiAtlas::Shared().At(at.x + x, at.y + y) > 127;
    const float share = float(covered) / float(sprite->pixelSize.x * sprite->pixelSize.y);
    // The lower bound catches a sprite that was never drawn, the upper one a plain block.
    EXPECT_GT(share, 0.1f) << name;
    EXPECT_LT(share, 0.99f) << name << " is a filled square";
  }
  // Takes x and y in the sprite's own pixels and adds its place in the atlas.
  const auto coverage = [](const Sprite& s, int x, int y) {
    const glm::ivec2 at = glm::ivec2(s.uvMin * float(UiAtlas::kSize));
    return UiAtlas::Shared().At(at.x + x, at.y + y);
  };
  const Sprite& circle = *Sprites::Get("circle");
  EXPECT_EQ(coverage(circle, 64, 64), 255);
  EXPECT_EQ(coverage(circle, 2, 2), 0);
  const Sprite& ring = *Sprites::Get("ring");
  // The same middle point is solid in the circle and empty in the ring; the ring's band is met
  // near its top edge instead.
  EXPECT_EQ(coverage(ring, 64, 64), 0);
  EXPECT_EQ(coverage(ring, 64, 8), 255);
  EXPECT_TRUE(Sprites::Get("panel")->HasBorder());
  // An unknown name gives null rather than a substitute sprite.
  EXPECT_EQ(Sprites::Get("no such sprite"), nullptr);
}

TEST_F(WidgetMeshTest, TextDrawsOneQuadPerVisibleGlyphWhereItsAlignmentSays) {
  GameObject& object = Element("label", {0, 0}, {800, 300});
  Text& text = object.AddComponent<Text>([](Text& t) {
    // Ten characters, several of them more than one byte long in UTF-8: five Cyrillic letters, a
    // space, and four in the last word including the curly apostrophe. Counting bytes instead
    // would give more than nine quads.
    t.text = "Кубок it’s";
    t.fontSize = 60;
  });
  const UiRect r = object.GetComponent<RectTransform>()->ScreenRect();
  struct Case {
    TextAnchor anchor;
    glm::vec2 side;  // expected sign of (text centre - rect centre)
  };
  for (const Case& c : {Case{TextAnchor::UpperLeft, {-1, -1}}, Case{TextAnchor::MiddleCenter, {0, 0}},
                        Case{TextAnchor::LowerRight, {1, 1}}}) {
    // The same component is changed in place; the next MeshOf lays the text out again.
    text.alignment = c.anchor;
    const UiMesh mesh = MeshOf(text);
    EXPECT_EQ(mesh.vertices.size(), 9u * 6u) << "nine glyphs, the space has none";
    const glm::vec4 b = Bounds(mesh);
    EXPECT_GE(b.x, r.min.x - 1);
    EXPECT_LE(b.z, r.max().x + 1);
    EXPECT_GE(b.y, r.min.y - 1);
    EXPECT_LE(b.w, r.max().y + 1);
    // Compares the middle of the drawn glyphs with the middle of the label. Glyph shapes are not
    // symmetric, so centred text may be up to 12 pixels off, and aligned text must be off by more
    // than that.
    const glm::vec2 off = glm::vec2(b.x + b.z, b.y + b.w) * 0.5f - r.center();
    ExpectSide(off, c.side, 12, "alignment " + std::to_string(int(c.anchor)));
  }
}

TEST_F(WidgetMeshTest, TextWrapsAtSpacesToFitItsWidth) {
  GameObject& object = Element("label", {0, 0}, {300, 600});
  Text& text = object.AddComponent<Text>([](Text& t) {
    t.text = "один два три четыре";
    t.fontSize = 50;
  });
  const glm::vec4 wrapped = Bounds(MeshOf(text));
  // Half a pixel of slack over the 300 of the label.
  EXPECT_LE(wrapped.z - wrapped.x, 300.5f);
  text.wrap = false;
  const glm::vec4 single = Bounds(MeshOf(text));
  EXPECT_GT(single.z - single.x, 300);
  // Twice the height of the single line can only be passed if the text was broken into further
  // lines.
  EXPECT_GT(wrapped.w - wrapped.y, 2 * (single.w - single.y));
  // Measured with wrapping off, so it is the width of the whole unbroken line.
  EXPECT_GT(text.PreferredSize().x, 300);
}

TEST_F(WidgetMeshTest, GroupAlphaMultipliesDownTheHierarchy) {
  GameObject& outer = Element("outer", {0, 0}, {100, 100});
  outer.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.5f; });
  GameObject& inner = Panel("inner", {0, 0}, {100, 100}, &outer);
  inner.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.5f; });
  Image& image = *inner.GetComponent<Image>();
  image.color = {1, 0, 0, 0.8f};
  // 0.8 × 0.5 × 0.5: the group on the image's own object counts as well as the one on its parent.
  EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.2f);
  outer.GetComponent<CanvasGroup>()->SetEnabled(false);
  // A disabled group drops out of the product at once, with no frame in between: 0.8 × 0.5.
  EXPECT_FLOAT_EQ(image.EffectiveColor().a, 0.4f);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST_F(WidgetMeshTest, RawImageLetterboxesItsPictureAndMarksWhereItsTextureIsSampled) {
  GameObject& object = Element("picture", {0, 0}, {400, 400});
  RawImage& image = object.AddComponent<RawImage>();
  const UiMesh plain = MeshOf(image);  // no picture yet: a plain rectangle from the atlas
  EXPECT_TRUE(plain.textureRuns.empty());
  EXPECT_FLOAT_EQ(plain.Area(), 400 * 400);

  image.texture = std::make_shared<UiTexture>();
  ASSERT_TRUE(image.texture->Set(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255)));
  UiMesh mesh;
  mesh.AddQuad({0, 0}, {1, 1}, {0, 0}, {0, 0}, glm::vec4(1));  // an atlas widget drawn before it
  // Built by hand instead of through MeshOf, which starts from an empty mesh; here the picture has
  // to follow vertices that are already there.
  image.Build(mesh, RectTransform::FrameOf(object), Screen::height(), image.color);
  // The leading atlas quad needs no run. The first run starts at vertex 6 with the picture's
  // texture, and the second, with a null texture, returns to the atlas from vertex 12 on.
  ASSERT_EQ(mesh.textureRuns.size(), 2u);
  EXPECT_EQ(mesh.textureRuns[0].firstVertex, 6u);
  EXPECT_EQ(mesh.textureRuns[0].texture, image.texture.get());
  EXPECT_EQ(mesh.textureRuns[1].firstVertex, 12u);
  EXPECT_EQ(mesh.textureRuns[1].texture, nullptr);
  UiMesh picture;
  // Leaves out the 1×1 quad at the window's corner, which would stretch the bounds.
  picture.vertices.assign(mesh.vertices.begin() + 6, mesh.vertices.end());
  const glm::vec4 b = Bounds(picture);
  EXPECT_FLOAT_EQ(b.z - b.x, 400);
  EXPECT_FLOAT_EQ(b.w - b.y, 200);  // 2:1 picture in a square, centred
  // The picture spans y 860..1060, with equal bars of 100 above and below.
  EXPECT_FLOAT_EQ((b.y + b.w) / 2, 960);
  image.preserveAspect = false;
  // With the aspect released the picture is stretched over the full square.
  EXPECT_FLOAT_EQ(MeshOf(image).Area(), 400 * 400);
}

}  // namespace
}  // namespace engine::testing
