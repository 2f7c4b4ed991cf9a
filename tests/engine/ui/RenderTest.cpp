// The UI pass drawn for real by the renderer into an offscreen target (EGL surfaceless, software
// rendering): colours land where their images are, text leaves ink inside its label, fills and group
// opacity show in the pixels, and the overlay covers the interface.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Overlay.h"
#include "engine/render/Offscreen.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

// Each test lays out elements on the fixture's canvas, calls Render to run one engine frame and
// copy the target into `pixels`, then samples single pixels at places worked out from ScreenRect.
// Layout and picture share window coordinates with y growing down, so a rectangle's corner can be
// looked up directly. The view is half the reference layout, which makes two canvas units one
// pixel. Samples are valid only after a Render, and each further Render replaces them. The last
// test swaps the target under a living engine to compare two whole frames.
constexpr int kWidth = 540, kHeight = 960;
const glm::vec4 kBackground{0.1f, 0.1f, 0.1f, 1};

/// Draws a rectangle on the immediate-mode overlay every frame.
class OverlayBox final : public Behaviour<OverlayBox> {
 public:
  // Window pixels, not canvas units. The zero defaults give an empty, fully transparent box until
  // a test fills them in.
  glm::vec2 position{0}, size{0};
  glm::vec4 color{0};
  void OnOverlay() override { Overlay::FillRect(position, size, color); }
};

// Owns the GL target and the last picture read from it. The engine lives in the base class, so it
// outlasts the target, both at teardown and when a test replaces the target midway.
class RenderTest : public UiFixture {
 protected:
  void SetUp() override {
    // A skip here, like a failed assertion below, keeps the test body from running, so the bodies
    // can use `target` without checking it.
    if (!OffscreenTarget::IsAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    std::string error;
    target = OffscreenTarget::Create(kWidth, kHeight, &error);
    ASSERT_TRUE(target) << error;
    engine.Service<RenderSystem>();
    // With no camera the renderer clears to the horizon colour: one flat background.
    RenderSettings::Current().skyHorizonColor = glm::vec3(kBackground);
  }
  // After a skip the pointer is still null and the reset does nothing.
  void TearDown() override { target.reset(); }

  // Elements changed since the last call show up only after another one. A test that needs the
  // earlier picture has to copy `pixels` first.
  void Render() {
    Frames(1);  // one real frame: update, the UI pass, the overlay
    pixels = target->ReadPixels();
  }
  glm::ivec4 At(int x, int y) const {
    // Four bytes per pixel, rows from the top: (270, 480) starts at byte (480 × 540 + 270) × 4 =
    // 1037880. Nothing checks the range, so x and y must lie inside the view and `pixels` must be
    // filled.
    const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  /// True when the pixel is within `tolerance` (0..255 per channel) of an RGB colour.
  bool Near(const glm::ivec2& at, const glm::vec3& rgb, int tolerance = 3) const {
    const glm::ivec4 p = At(at.x, at.y);
    // Adding a half before the cast rounds to the nearest byte instead of cutting off: 0.5 becomes
    // 128, not 127. Alpha is not compared.
    const glm::ivec3 want = glm::ivec3(rgb * 255.0f + 0.5f);
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
  }
  std::string Describe(const glm::ivec2& at) const {
    const glm::ivec4 p = At(at.x, at.y);
    return "(" + std::to_string(at.x) + "," + std::to_string(at.y) + ") = " + std::to_string(p.r) + " " +
           std::to_string(p.g) + " " + std::to_string(p.b);
  }
  // The cast drops the fraction, which picks the pixel that contains the point.
  static glm::ivec2 Px(const glm::vec2& p) { return glm::ivec2(p); }

  std::unique_ptr<OffscreenTarget> target;
  std::vector<uint8_t> pixels;
};

TEST_F(RenderTest, ImageColourAppearsAtItsPlaceOnly) {
  // Centre (270 - 100, 480 - 200) = (170, 280), so red spans x 120..220 and y 230..330; the blue
  // square covers only the middle 50 pixels of it. Samples 5 pixels in from and out from the
  // corners therefore see red and background, never blue.
  GameObject& red = Panel("red", {-200, 400}, {200, 200});  // canvas units: 100×100 px on this view
  red.GetComponent<Image>()->color = {1, 0, 0, 1};
  GameObject& over = Panel("over", {-200, 400}, {100, 100});  // drawn after, so on top
  over.GetComponent<Image>()->color = {0, 0, 1, 1};
  Render();
  const UiRect r = red.GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(Px(r.min + glm::vec2(5)), {1, 0, 0})) << Describe(Px(r.min + glm::vec2(5)));
  EXPECT_TRUE(Near(Px(r.center()), {0, 0, 1})) << Describe(Px(r.center()));
  EXPECT_TRUE(Near(Px(r.min - glm::vec2(5)), glm::vec3(kBackground))) << Describe(Px(r.min - glm::vec2(5)));
  EXPECT_TRUE(Near(Px(r.max() + glm::vec2(5)), glm::vec3(kBackground)));
}

// A picture of its own between atlas widgets: drawn in order, and uploaded again when it changes.
TEST_F(RenderTest, RawImageShowsItsTextureInDrawingOrderAndFollowsItsChanges) {
  // In pixels: red covers x 120..420, the picture x 170..370, the blue square x 260..280, all
  // centred on (270, 480). Each layer leaves part of the one below visible, so one sample per
  // layer proves the order.
  GameObject& under = Panel("under", {0, 0}, {600, 400});
  under.GetComponent<Image>()->color = {1, 0, 0, 1};
  GameObject& picture = Element("picture", {0, 0}, {400, 200});
  auto texture = std::make_shared<UiTexture>();
  // 4×2 pixels: green on the left half, magenta on the right.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      rgba.insert(rgba.end(), x < 2 ? std::initializer_list<uint8_t>{0, 255, 0, 255}
                                    : std::initializer_list<uint8_t>{255, 0, 255, 255});
  // The texture is 2:1 like its 400×200 element, so it fills the element without bars.
  ASSERT_TRUE(texture->Set(4, 2, rgba));
  picture.AddComponent<RawImage>([&](RawImage& image) { image.texture = texture; });
  GameObject& over = Panel("over", {0, 0}, {40, 40});
  over.GetComponent<Image>()->color = {0, 0, 1, 1};
  Render();
  const UiRect r = picture.GetComponent<RectTransform>()->ScreenRect();
  // x 200 and x 340, well away from the colour change at x 270. Each lies between two texels of
  // the same colour, so smoothing between texels would not alter the result.
  const glm::ivec2 left = Px(r.min + r.size * glm::vec2(0.15f, 0.5f)),
                   right = Px(r.min + r.size * glm::vec2(0.85f, 0.5f));
  EXPECT_TRUE(Near(left, {0, 1, 0})) << Describe(left);
  EXPECT_TRUE(Near(right, {1, 0, 1})) << Describe(right);
  EXPECT_TRUE(Near(Px(r.center()), {0, 0, 1})) << Describe(Px(r.center()));
  // The red panel is drawn before the picture and must keep its own colour after the switch to
  // another texture.
  EXPECT_TRUE(Near(Px(r.min - glm::vec2(10)), {1, 0, 0}));

  std::vector<uint8_t> yellow(4 * 2 * 4, 255);
  // Clears the third byte of each pixel, the blue one, turning opaque white into opaque yellow.
  for (size_t i = 2; i < yellow.size(); i += 4) yellow[i] = 0;
  // The component is not touched; it shares this texture object, so the next frame has to notice
  // the new contents by itself. The layout is unchanged too, which is why `left` and `right` can
  // be used again.
  ASSERT_TRUE(texture->Swap(4, 2, yellow));
  Render();
  EXPECT_TRUE(Near(left, {1, 1, 0})) << Describe(left);
  EXPECT_TRUE(Near(right, {1, 1, 0})) << Describe(right);
}

TEST_F(RenderTest, LabelLeavesTextPixelsInsideItsRectangle) {
  // The label covers x 45..495 and y 590..670, 36000 pixels in all.
  GameObject& label = Element("label", {0, -300}, {900, 160});
  label.AddComponent<Text>([](Text& t) {
    t.text = "Жёлтый it’s";
    t.fontSize = 90;
    t.color = {1, 1, 0, 1};
  });
  Render();
  const UiRect r = label.GetComponent<RectTransform>()->ScreenRect();
  int ink = 0, stray = 0;
  for (int y = 0; y < kHeight; y += 1)
    for (int x = 0; x < kWidth; x += 1) {
      // A tolerance of 40 accepts nearly solid yellow and leaves out the paler edge pixels, so
      // only the body of the strokes counts as ink.
      const bool yellow = Near({x, y}, {1, 1, 0}, 40);
      // Tests the pixel's centre, so a pixel on the border belongs to the side that holds its
      // middle.
      if (r.Contains(glm::vec2(x, y) + 0.5f))
        ink += yellow;
      else
        stray += At(x, y) != At(0, 0);
    }
  EXPECT_GT(ink, 500) << "text pixels inside the label";
  EXPECT_EQ(stray, 0) << "nothing drawn outside the label";
}

TEST_F(RenderTest, GroupAlphaBlendsAndHalfFillStopsHalfway) {
  GameObject& faded = Panel("faded", {0, 400}, {400, 200});
  faded.GetComponent<Image>()->color = {1, 1, 1, 1};
  faded.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.5f; });
  // The bar spans x 170..370, so half a fill ends at x 270 and the samples at x 220 and x 320 sit
  // 50 pixels to either side. Method and origin keep their defaults, which are expected to fill
  // from the left.
  GameObject& bar = Panel("bar", {0, 0}, {400, 100});
  Image& fill = *bar.GetComponent<Image>();
  fill.color = {0, 1, 0, 1};
  fill.type = Image::Type::Filled;
  fill.fillAmount = 0.5f;
  Render();
  // White at half opacity over 0.1 gives 0.55 per channel, about 140 of 255.
  const glm::vec3 mixed = glm::mix(glm::vec3(kBackground), glm::vec3(1), 0.5f);
  const glm::vec2 fadedAt = faded.GetComponent<RectTransform>()->ScreenRect().center();
  EXPECT_TRUE(Near(Px(fadedAt), mixed)) << Describe(Px(fadedAt));
  const UiRect b = bar.GetComponent<RectTransform>()->ScreenRect();
  const glm::vec2 quarter{b.min.x + b.size.x * 0.25f, b.center().y};
  const glm::vec2 threeQuarters{b.min.x + b.size.x * 0.75f, b.center().y};
  EXPECT_TRUE(Near(Px(quarter), {0, 1, 0})) << Describe(Px(quarter));
  EXPECT_TRUE(Near(Px(threeQuarters), glm::vec3(kBackground))) << Describe(Px(threeQuarters));
}

TEST_F(RenderTest, SpriteShapeIsTintedAndCutOut) {
  // 128×128 pixels on this view. The corner sample is 61 pixels from the centre on both axes,
  // about 86 along the diagonal and so beyond the circle's radius of 64.
  GameObject& dot = Panel("dot", {300, -600}, {256, 256});
  Image& image = *dot.GetComponent<Image>();
  image.sprite = Sprites::Get("circle");
  image.color = {0, 0.5f, 1, 1};
  Render();
  const UiRect r = dot.GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(Px(r.center()), {0, 0.5f, 1})) << Describe(Px(r.center()));
  EXPECT_TRUE(Near(Px(r.min + glm::vec2(3)), glm::vec3(kBackground))) << "corner outside the circle";
}

TEST_F(RenderTest, HiddenCanvasDrawsNothing) {
  GameObject& red = Panel("red", {0, 0}, {400, 400});
  red.GetComponent<Image>()->color = {1, 0, 0, 1};
  // Only the canvas is switched off; the panel stays active itself and would otherwise cover the
  // sampled centre.
  canvas->SetActive(false);
  Render();
  EXPECT_TRUE(Near({kWidth / 2, kHeight / 2}, glm::vec3(kBackground)));
}

TEST_F(RenderTest, RadialQuarterFillFromTheTopCoversTheTopRightQuadrant) {
  GameObject& ring = Panel("ring", {0, 0}, {400, 400});
  Image& image = *ring.GetComponent<Image>();
  image.color = {1, 0.5f, 0, 1};
  image.type = Image::Type::Filled;
  image.fillMethod = Image::FillMethod::Radial360;
  image.fillOrigin = Image::FillOrigin::Top;
  image.fillClockwise = true;
  image.fillAmount = 0.25f;
  Render();
  const UiRect r = ring.GetComponent<RectTransform>()->ScreenRect();
  // A quarter of the size is 50 pixels, so centre ± q hits the middle of each quadrant. Since y
  // grows down, -q.y is the upper half.
  const glm::vec2 c = r.center(), q = r.size * 0.25f;
  const glm::vec3 orange{1, 0.5f, 0}, back{kBackground};
  EXPECT_TRUE(Near(Px(c + glm::vec2(q.x, -q.y)), orange, 4))
      << "top right " << Describe(Px(c + glm::vec2(q.x, -q.y)));
  EXPECT_TRUE(Near(Px(c + glm::vec2(-q.x, -q.y)), back))
      << "top left " << Describe(Px(c + glm::vec2(-q.x, -q.y)));
  EXPECT_TRUE(Near(Px(c + glm::vec2(q.x, q.y)), back))
      << "bottom right " << Describe(Px(c + glm::vec2(q.x, q.y)));
  EXPECT_TRUE(Near(Px(c + glm::vec2(-q.x, q.y)), back)) << "bottom left";
}

TEST_F(RenderTest, OverlayRectangleCoversTheInterfaceAtItsOpacity) {
  // As large as the reference layout, so it fills the whole view.
  GameObject& red = Panel("red", {0, 0}, {1080, 1920});
  red.GetComponent<Image>()->color = {1, 0, 0, 1};
  engine.scene().CreateObject("Fade").AddComponent<OverlayBox>([](OverlayBox& box) {
    box.position = {0, 0};
    // The overlay takes window pixels: x 0..270, the left half. Black at half opacity leaves red
    // at 0.5 there, sampled at x 135, while x 405 stays pure red.
    box.size = {kWidth / 2.0f, float(kHeight)};
    box.color = {0, 0, 0, 0.5f};
  });
  Render();
  EXPECT_TRUE(Near({kWidth / 4, kHeight / 2}, {0.5f, 0, 0}, 4)) << Describe({kWidth / 4, kHeight / 2});
  EXPECT_TRUE(Near({kWidth * 3 / 4, kHeight / 2}, {1, 0, 0})) << "outside the overlay rectangle";
}

// A context that takes over from one that is gone (a browser giving back a lost WebGL context) has
// none of the interface's GL objects: they are made again from the atlas and the pictures, so the
// same interface draws the same pixels into the new one.
TEST_F(RenderTest, AContextTakingOverFromALostOneDrawsTheSameInterface) {
  GameObject& panel = Panel("panel", {0, 300}, {600, 200});
  panel.GetComponent<Image>()->color = {1, 0, 0, 1};
  Element("label", {0, -300}, {900, 160}).AddComponent<Text>([](Text& t) {
    t.text = "Again";
    t.fontSize = 90;
  });
  auto texture = std::make_shared<UiTexture>();
  ASSERT_TRUE(texture->Set(2, 1, {0, 255, 0, 255, 255, 0, 255, 255}));
  Element("picture", {0, 0}, {400, 200}).AddComponent<RawImage>([&](RawImage& image) {
    image.texture = texture;
  });
  Render();
  // Makes sure the first frame really shows the interface; two blank frames would also be equal.
  ASSERT_TRUE(Near(Px(panel.GetComponent<RectTransform>()->ScreenRect().center()), {1, 0, 0}));
  // A copy, because the next Render overwrites `pixels`.
  const std::vector<uint8_t> first = pixels;

  // Released before the new one is made. Assigning the new target straight away would create it
  // while the old one still existed.
  target.reset();
  std::string error;
  target = OffscreenTarget::Create(kWidth, kHeight, &error);
  ASSERT_TRUE(target) << error;
  Render();
  // Byte for byte over 540 × 960 × 4 = 2073600 values, with no tolerance.
  EXPECT_TRUE(pixels == first) << "the interface drawn into the new context differs from the first";
}

}  // namespace
}  // namespace engine::testing
