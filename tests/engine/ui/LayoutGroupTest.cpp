// Rows and columns and content size fitting: where a group puts its active children, what a fitted
// rectangle measures, and that the layout is current when the pointer is dispatched.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

class LayoutGroupTest : public UiFixture {
 protected:
  LayoutGroupTest() { Screen::SetSize(1080, 1920); }  // one canvas unit per pixel

  LayoutGroup& Group(GameObject& object, LayoutGroup::Direction direction, TextAnchor alignment) {
    return object.AddComponent<LayoutGroup>([&](LayoutGroup& g) {
      g.direction = direction;
      g.childAlignment = alignment;
      g.padding = {.left = 10, .right = 20, .top = 30, .bottom = 40};
      g.spacing = 5;
    });
  }
  /// Top-left corner of an object relative to another's, window pixels.
  static glm::vec2 Offset(const GameObject& object, const GameObject& from) {
    return object.GetComponent<RectTransform>()->ScreenRect().min -
           from.GetComponent<RectTransform>()->ScreenRect().min;
  }
  static glm::vec2 SizeOf(const GameObject& object) { return object.GetComponent<RectTransform>()->size(); }
  void Rebuild() { UiLayout::Rebuild(engine.scene()); }
};

struct ArrangeCase {
  const char* name;
  LayoutGroup::Direction direction;
  TextAnchor alignment;
  glm::vec2 a, b, c;  // expected top-left corners relative to the group's
};

TEST_F(LayoutGroupTest, ActiveChildrenFollowEachOtherInsideThePaddingAtTheAlignment) {
  using D = LayoutGroup::Direction;
  // A 400×600 group, padding 10 left, 20 right, 30 top, 40 bottom (content 370×530), spacing 5.
  // Children 100×50, 200×60, a hidden one, and 150×70: a column's run is 190 tall, a row's 460
  // wide, wider than the content, so it overflows on the side away from the alignment.
  const std::vector<ArrangeCase> cases = {
      {"column upper left", D::Vertical, TextAnchor::UpperLeft, {10, 30}, {10, 85}, {10, 150}},
      {"column middle centre", D::Vertical, TextAnchor::MiddleCenter, {145, 200}, {95, 255}, {120, 320}},
      {"column lower right", D::Vertical, TextAnchor::LowerRight, {280, 370}, {180, 425}, {230, 490}},
      {"row upper left", D::Horizontal, TextAnchor::UpperLeft, {10, 30}, {115, 30}, {320, 30}},
      {"row lower right", D::Horizontal, TextAnchor::LowerRight, {-80, 510}, {25, 500}, {230, 490}},
  };
  for (const ArrangeCase& c : cases) {
    GameObject& group = Element(c.name, {0, 0}, {400, 600});
    Group(group, c.direction, c.alignment);
    GameObject& a = Element("a", {300, 300}, {100, 50}, &group, {1, 1});  // anchors the group replaces
    GameObject& b = Element("b", {0, 0}, {200, 60}, &group);
    b.GetComponent<RectTransform>()->pivot = {1, 0};  // a pivot the group keeps
    Element("hidden", {0, 0}, {50, 50}, &group).SetActive(false);
    GameObject& stretched = Element("c", {0, 0}, {0, 0}, &group);
    auto& rt = *stretched.GetComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.sizeDelta = {-250, 70};  // 150 wide in the 400-wide group
    Rebuild();
    EXPECT_EQ(Offset(a, group), c.a) << c.name;
    EXPECT_EQ(Offset(b, group), c.b) << c.name;
    EXPECT_EQ(Offset(stretched, group), c.c) << c.name;
    EXPECT_EQ(SizeOf(stretched), glm::vec2(150, 70)) << c.name;
    EXPECT_EQ(b.GetComponent<RectTransform>()->pivot, glm::vec2(1, 0)) << c.name;
    group.SetActive(false);
  }
}

TEST_F(LayoutGroupTest, FilledCrossAxisGivesEveryRowTheColumnsWidth) {
  GameObject& column = Element("column", {0, 0}, {400, 600});
  Group(column, LayoutGroup::Direction::Vertical, TextAnchor::MiddleCenter).fillCrossAxis = true;
  GameObject& row = Element("row", {0, 0}, {100, 50}, &column);
  Rebuild();
  EXPECT_EQ(SizeOf(row), glm::vec2(370, 50));
  EXPECT_EQ(Offset(row, column).x, 10);
}

TEST_F(LayoutGroupTest, ScaledChildShrinksAboutTheCentreOfItsSlot) {
  GameObject& row = Element("row", {0, 0}, {600, 200});
  Group(row, LayoutGroup::Direction::Horizontal, TextAnchor::MiddleLeft);
  Element("first", {0, 0}, {100, 100}, &row);
  GameObject& popping = Element("popping", {0, 0}, {100, 100}, &row);
  popping.transform().SetLocalScale({0.5f, 0.5f, 1});  // halfway through a pop-in
  Rebuild();
  const UiRect r = popping.GetComponent<RectTransform>()->ScreenRect();
  const glm::vec2 slotCentre =
      row.GetComponent<RectTransform>()->ScreenRect().min + glm::vec2(10 + 100 + 5 + 50, 30 + 15 + 50);
  EXPECT_EQ(r.center(), slotCentre);
  EXPECT_EQ(r.size, glm::vec2(50, 50));
}

TEST_F(LayoutGroupTest, PressLandsOnTheLayoutOfItsOwnFrame) {
  // Hiding the first button moves the second into its slot; the tap in the same frame hits it there.
  GameObject& row = Element("row", {0, 0}, {800, 200});  // window x 140..940, y 860..1060
  Group(row, LayoutGroup::Direction::Horizontal, TextAnchor::MiddleLeft);
  GameObject& first = Panel("first", {0, 600}, {300, 100}, &row);  // far from the slots until laid out
  GameObject& second = Panel("second", {0, 600}, {300, 100}, &row);
  std::vector<std::string> clicks;
  for (GameObject* b : {&first, &second})
    b->AddComponent<Button>().onClick.AddListener(*b, [&clicks, b] { clicks.push_back(b->name); });
  first.SetActive(false);
  Tap({140 + 10 + 150, 860 + 30 + 65});  // the first slot's centre
  EXPECT_EQ(clicks, std::vector<std::string>{"second"});
}

using ContentSizeFitterTest = LayoutGroupTest;

ContentSizeFitter& FitBoth(GameObject& object) {
  return object.AddComponent<ContentSizeFitter>([](ContentSizeFitter& f) {
    f.horizontalFit = f.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  });
}

TEST_F(ContentSizeFitterTest, FittedColumnOfFittedRowsSettlesInOnePass) {
  GameObject& column = Element("column", {0, 0}, {10, 10});
  column.AddComponent<LayoutGroup>([](LayoutGroup& g) {
    g.padding = RectOffset::All(20);
    g.spacing = 10;
  });
  FitBoth(column);
  const auto row = [&](const char* name, std::vector<glm::vec2> sizes) -> GameObject& {
    GameObject& r = Element(name, {0, 0}, {10, 10}, &column);
    r.AddComponent<LayoutGroup>([](LayoutGroup& g) {
      g.direction = LayoutGroup::Direction::Horizontal;
      g.padding = RectOffset::All(5);
      g.spacing = 4;
    });
    FitBoth(r);
    for (const glm::vec2& size : sizes) Element("cell", {0, 0}, size, &r);
    return r;
  };
  GameObject& wide = row("wide", {{100, 40}, {60, 50}});
  GameObject& narrow = row("narrow", {{80, 30}});
  Rebuild();
  EXPECT_EQ(SizeOf(wide), glm::vec2(100 + 4 + 60 + 10, 50 + 10));
  EXPECT_EQ(SizeOf(narrow), glm::vec2(80 + 10, 30 + 10));
  EXPECT_EQ(SizeOf(column), glm::vec2(174 + 40, 60 + 10 + 40 + 40));
  EXPECT_EQ(Offset(narrow, column), glm::vec2(20, 20 + 60 + 10));
}

TEST_F(ContentSizeFitterTest, LabelTakesItsTextsSizeOrWrapsToItsWidth) {
  GameObject& word = Element("word", {0, 0}, {10, 10});
  Text& text = word.AddComponent<Text>([](Text& t) {
    t.text = "Кубок";
    t.fontSize = 60;
  });
  FitBoth(word);
  GameObject& paragraph = Element("paragraph", {0, -400}, {300, 10});
  const Text& long_ = paragraph.AddComponent<Text>([](Text& t) {
    t.text = "один два три четыре пять";
    t.fontSize = 50;
  });
  paragraph.AddComponent<ContentSizeFitter>(
      [](ContentSizeFitter& f) { f.verticalFit = ContentSizeFitter::FitMode::PreferredSize; });
  Rebuild();
  EXPECT_EQ(SizeOf(word), text.PreferredSize());
  EXPECT_GT(SizeOf(word).x, 100);
  EXPECT_EQ(SizeOf(paragraph).x, 300) << "an unfitted axis keeps its size";
  EXPECT_EQ(SizeOf(paragraph).y, long_.PreferredHeight(300));
  EXPECT_GT(SizeOf(paragraph).y, 2 * long_.PreferredSize().y) << "wrapped onto three lines or more";

  const float before = SizeOf(word).x;
  text.text = "Кубок Кубок";  // a standings row gets a new name
  Rebuild();
  EXPECT_GT(SizeOf(word).x, 1.5f * before);
}

TEST_F(ContentSizeFitterTest, WithoutGroupOrTextTheLargestSizedChildCounts) {
  GameObject& holder = Element("holder", {0, 0}, {10, 10});
  FitBoth(holder);
  Element("wide", {-50, 0}, {120, 80}, &holder);
  Element("tall", {50, 0}, {50, 200}, &holder);
  Element("backdrop", {0, 0}, {0, 0}, &holder)
      .GetComponent<RectTransform>()
      ->Stretch();  // follows the holder
  Rebuild();
  EXPECT_EQ(SizeOf(holder), glm::vec2(120, 200));
}

}  // namespace
}  // namespace engine::testing
