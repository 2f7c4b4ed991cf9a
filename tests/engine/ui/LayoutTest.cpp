// Canvas scaling and RectTransform layout: where anchored rectangles land in window pixels.
#include <string>
#include <vector>

#include "engine/ui/SafeArea.h"
#include "engine/ui/UiLayout.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

using LayoutTest = UiFixture;

void ExpectRect(const UiRect& actual, const glm::vec2& min, const glm::vec2& size, const std::string& what) {
  EXPECT_NEAR(actual.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(actual.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(actual.size.x, size.x, 1e-3f) << what;
  EXPECT_NEAR(actual.size.y, size.y, 1e-3f) << what;
}

struct ScaleCase {
  int width, height;
  Canvas::ScaleMode mode;
  float match;
  float factor;
};

TEST_F(LayoutTest, CanvasScaleFollowsTheReferenceResolution) {
  using Mode = Canvas::ScaleMode;
  const std::vector<ScaleCase> cases = {
      {1080, 1920, Mode::Expand, 0, 1},
      {540, 960, Mode::Expand, 0, 0.5f},
      {720, 1600, Mode::Expand, 0, 2.0f / 3},      // a tall phone: the width decides
      {800, 700, Mode::Expand, 0, 700.0f / 1920},  // a landscape window: the height decides
      {1920, 1080, Mode::MatchWidthOrHeight, 1, 0.5625f},
      {1920, 1080, Mode::MatchWidthOrHeight, 0, 1.7777778f},
      {540, 1920, Mode::MatchWidthOrHeight, 0.5f, 0.7071068f},  // geometric mean of 0.5 and 1
  };
  Canvas& c = *canvas->GetComponent<Canvas>();
  for (const ScaleCase& s : cases) {
    c.scaleMode = s.mode;
    c.matchWidthOrHeight = s.match;
    EXPECT_NEAR(c.ScaleFactor(s.width, s.height), s.factor, 1e-5f) << s.width << "x" << s.height;
  }
}

struct AnchorCase {
  const char* name;
  glm::vec2 anchor;  // anchors and pivot
  glm::vec2 position;
  glm::vec2 size;
};

TEST_F(LayoutTest, AnchoredPositionsScaleWithTheWindow) {
  // The same layout on three windows; the expected rectangle is computed by hand from the scale
  // (window width / 1080) and the anchor's place in the window.
  const std::vector<AnchorCase> anchors = {
      {"top-left", {0, 1}, {100, -200}, {200, 100}},
      {"bottom-right", {1, 0}, {-40, 60}, {300, 80}},
      {"centre", {0.5f, 0.5f}, {50, 120}, {400, 400}},
  };
  const std::vector<glm::ivec2> windows = {{1080, 1920}, {540, 960}, {720, 1600}};
  for (const glm::ivec2& window : windows) {
    Screen::SetSize(window.x, window.y);
    const float k = float(window.x) / 1080.0f;
    const glm::vec2 w(window);
    for (const AnchorCase& a : anchors) {
      GameObject& e = Element(a.name, a.position, a.size, nullptr, a.anchor);
      // Pivot in window pixels, y down; the rectangle extends from it by pivot × size.
      const glm::vec2 pivot{a.anchor.x * w.x + a.position.x * k, (1 - a.anchor.y) * w.y - a.position.y * k};
      const glm::vec2 size = a.size * k;
      const glm::vec2 min{pivot.x - a.anchor.x * size.x, pivot.y - (1 - a.anchor.y) * size.y};
      ExpectRect(e.GetComponent<RectTransform>()->ScreenRect(), min, size,
                 std::string(a.name) + " on " + std::to_string(window.x) + "x" + std::to_string(window.y));
      e.SetActive(false);
    }
  }
}

TEST_F(LayoutTest, StretchedChildFollowsItsParentWithInsets) {
  Screen::SetSize(1080, 1920);
  GameObject& parent = Element("parent", {100, 0}, {600, 400});  // centred, moved right
  GameObject& child = Element("child", {0, 0}, {0, 0}, &parent);
  auto& rt = *child.GetComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0.5f};   // lower half
  rt.sizeDelta = {-40, -20};  // 20 in from the sides, 10 from top and bottom
  // Parent spans x 340..940, y 760..1160 (window, y down); its lower half is y 960..1160.
  ExpectRect(rt.ScreenRect(), {360, 970}, {560, 180}, "stretched child");
  EXPECT_EQ(rt.size(), glm::vec2(560, 180));

  rt.SetSizeWithCurrentAnchors(0, 100);
  EXPECT_FLOAT_EQ(rt.size().x, 100);
}

TEST_F(LayoutTest, LocalScaleShrinksAboutThePivotAndReachesChildren) {
  Screen::SetSize(1080, 1920);
  GameObject& parent = Element("parent", {0, 0}, {400, 200});
  parent.GetComponent<RectTransform>()->pivot = {0, 1};  // top-left corner stays put
  parent.transform().SetLocalScale({0.5f, 0.5f, 1});
  GameObject& child = Element("child", {100, 0}, {100, 100}, &parent);
  // Unscaled, the parent's top-left would be at (540, 960) with the anchor (centre) as pivot point.
  ExpectRect(parent.GetComponent<RectTransform>()->ScreenRect(), {540, 960}, {200, 100}, "parent");
  // Child centre: parent centre (200, -100 from pivot) + 100 right, all halved.
  ExpectRect(child.GetComponent<RectTransform>()->ScreenRect(), {540 + 125, 960 + 25}, {50, 50}, "child");
}

TEST_F(LayoutTest, ScreenToLocalUndoesCanvasAndLocalScales) {
  // A child with an off-centre pivot inside a parent shrunk to half size, on a half-size view, a
  // full-size one and a landscape window where the height sets the canvas scale.
  GameObject& parent = Element("parent", {-100, 200}, {600, 400});
  parent.transform().SetLocalScale({0.5f, 0.5f, 1});
  GameObject& child = Element("child", {80, -40}, {200, 100}, &parent);
  RectTransform& rt = *child.GetComponent<RectTransform>();
  rt.pivot = {0.25f, 0.75f};
  for (const glm::ivec2& window : std::vector<glm::ivec2>{{540, 960}, {1080, 1920}, {800, 700}}) {
    Screen::SetSize(window.x, window.y);
    const std::string on = " on " + std::to_string(window.x) + "x" + std::to_string(window.y);
    const UiRect local = rt.rect();
    const UiRect screen = rt.ScreenRect();
    // Window y grows down, local y up: the window's top-left corner is the rectangle's top-left.
    const auto topLeft = rt.ScreenToLocal(screen.min);
    const auto bottomRight = rt.ScreenToLocal(screen.max());
    ASSERT_TRUE(topLeft && bottomRight) << on;
    EXPECT_NEAR(topLeft->x, local.min.x, 1e-3f) << on;
    EXPECT_NEAR(topLeft->y, local.max().y, 1e-3f) << on;
    EXPECT_NEAR(bottomRight->x, local.max().x, 1e-3f) << on;
    EXPECT_NEAR(bottomRight->y, local.min.y, 1e-3f) << on;
    const auto pivot = rt.ScreenToLocal(screen.min + screen.size * glm::vec2(0.25f, 0.25f));
    EXPECT_NEAR(pivot->x, 0, 1e-3f) << "the pivot is the origin" << on;
    EXPECT_NEAR(pivot->y, 0, 1e-3f) << on;
  }
  parent.transform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(rt.ScreenToLocal({10, 10})) << "nothing maps into a rectangle scaled to nothing";
}

TEST_F(LayoutTest, ObjectWithoutRectTransformStretchesOverItsParent) {
  GameObject& parent = Element("parent", {0, 0}, {400, 200});
  GameObject& plain = engine.scene().CreateObject("plain", &parent.transform());
  const UiRect expected = parent.GetComponent<RectTransform>()->ScreenRect();
  const UiRect actual = RectTransform::FrameOf(plain).ToWindow(Screen::height());
  ExpectRect(actual, expected.min, expected.size, "plain child");
}

TEST_F(LayoutTest, WalkListsParentsBeforeChildrenAndSkipsInactive) {
  GameObject& a = Element("a", {0, 0}, {10, 10});
  GameObject& a1 = Element("a1", {0, 0}, {10, 10}, &a);
  GameObject& b = Element("b", {0, 0}, {10, 10});
  Element("hidden", {0, 0}, {10, 10}, &b).SetActive(false);
  GameObject& b2 = Element("b2", {0, 0}, {10, 10}, &b);
  std::vector<UiNode> nodes;
  canvas->GetComponent<Canvas>()->Walk(nodes);
  std::vector<GameObject*> order;
  for (const UiNode& n : nodes) order.push_back(n.object);
  EXPECT_EQ(order, (std::vector<GameObject*>{canvas, &a, &a1, &b, &b2}));
}

struct SafeCase {
  glm::ivec2 window;
  float top, height;  // the safe rectangle in window pixels
  const char* what;
};

// A 54-point banner plus its padding stays clear in points whatever the canvas scale; a notch and a
// home bar count only on a screen taller than the tall aspect.
TEST_F(LayoutTest, SafeAreaKeepsItsPointsClearAtEveryScale) {
  GameObject& safe = Element("Safe", {0, 0}, {0, 0});
  safe.AddComponent<SafeArea>([](SafeArea& s) {
    s.bottom = 64;
    s.top = 10;
    s.tallTop = 44;
    s.tallBottom = 20;
  });
  GameObject& button = Element("Button", {0, 0}, {100, 100}, &safe, {0.5f, 0});
  button.GetComponent<RectTransform>()->pivot = {0.5f, 0};
  const std::vector<SafeCase> cases = {
      {{540, 960}, 10, 960 - 74, "portrait phone"},
      {{1280, 720}, 10, 720 - 74, "landscape window"},
      {{540, 1170}, 54, 1170 - 54 - 84, "tall phone"},
  };
  for (const SafeCase& c : cases) {
    Screen::SetSize(c.window.x, c.window.y);
    UiLayout::Rebuild(scene());
    const UiRect rect = safe.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(rect.min.y, c.top, 1e-2f) << c.what;
    EXPECT_NEAR(rect.size.y, c.height, 1e-2f) << c.what;
    EXPECT_NEAR(rect.size.x, float(c.window.x), 1e-2f) << c.what;
    const UiRect below = button.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(below.min.y + below.size.y, c.top + c.height, 1e-2f)
        << c.what << ": a bottom-anchored button";
  }
}

// A device that reports what covers its edges (the web build, from the page's safe-area insets) is
// believed instead of the tall-screen guess: a browser's own bars already keep the notch clear.
TEST_F(LayoutTest, SafeAreaTakesTheInsetsTheDeviceReports) {
  GameObject& safe = Element("Safe", {0, 0}, {0, 0});
  safe.AddComponent<SafeArea>([](SafeArea& s) {
    s.bottom = 64;
    s.top = 10;
    s.tallTop = 44;
    s.tallBottom = 20;
  });
  Screen::SetSize(540, 1170);
  Screen::SetSafeInsets(0, 34);
  UiLayout::Rebuild(scene());
  const UiRect rect = safe.GetComponent<RectTransform>()->ScreenRect();
  Screen::SetSafeInsets(-1, -1);
  EXPECT_NEAR(rect.min.y, 10, 1e-2f);
  EXPECT_NEAR(rect.size.y, 1170 - 10 - 64 - 34, 1e-2f);
}

}  // namespace
}  // namespace engine::testing
