// Raycast order, pointer delivery and clicks, driven through Input on the virtual clock.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

/// Logs the pointer events it receives as "label:Down", "label:Drag dx,dy", "label:Up".
class PointerLog : public Behaviour<PointerLog> {
 public:
  // Not owned. Update dereferences it without a check, so it has to be set before the component's
  // first frame, which Listen does in the initialiser it passes to AddComponent.
  std::vector<std::string>* log = nullptr;
  std::string label;
  // Adds an entry on every frame the component updates, which is why tests that care only about
  // pointer events erase the ":Update" entries before comparing.
  void Update() override { log->push_back(label + ":Update"); }
  void OnPointerDown(const PointerEventData&) override { log->push_back(label + ":Down"); }
  void OnDrag(const PointerEventData& e) override {
    // The casts drop any fraction, so expected drags are written for moves of whole pixels.
    log->push_back(label + ":Drag " + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y)));
  }
  void OnPointerUp(const PointerEventData&) override { log->push_back(label + ":Up"); }
};

class EventSystemTest : public UiFixture {
 protected:
  PointerLog& Listen(GameObject& object, const std::string& label) {
    return object.AddComponent<PointerLog>([&](PointerLog& p) {
      p.log = &log;
      p.label = label;
    });
  }
  // The listener is registered with the button itself as its owner. It copies the label because it
  // runs long after this call has returned.
  Button& MakeButton(GameObject& object, const std::string& label) {
    return object.AddComponent<Button>(
        [&](Button& b) { b.onClick.AddListener(b, [this, label] { log.push_back(label + ":Click"); }); });
  }
  std::vector<std::string> log;
};

// Hits are ordered by drawing, last drawn first. A child is drawn over its parent but under the
// parent's later siblings, which gives front, child, back even though child was created last.
TEST_F(EventSystemTest, TopmostTargetIsTheLastDrawn) {
  GameObject& back = Panel("back", {0, 0}, {400, 400});
  GameObject& front = Panel("front", {0, 0}, {200, 200});         // later sibling: drawn over back
  GameObject& child = Panel("child", {0, 0}, {100, 100}, &back);  // child of back, under front
  EventSystem& events = EventSystem::Get();
  const glm::vec2 centre = CentreOf(back);

  EXPECT_EQ(events.Raycast(centre), &front);
  EXPECT_EQ(events.RaycastAll(centre), (std::vector<GameObject*>{&front, &child, &back}));
  // At half a pixel per canvas unit, front reaches 50 px from the centre, child 25 px and back 100
  // px, so a point 70 px to the side lies on back alone.
  EXPECT_EQ(events.Raycast(centre + glm::vec2(70, 0)), &back);  // beside front (100 px half-width)

  // The cover sits on a canvas of its own, so its place in the order comes from that canvas's
  // sortingOrder of 1 before any sibling order is considered.
  GameObject& overlay = engine.scene().CreateObject("Overlay");
  overlay.AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = 1; });
  GameObject& cover = Panel("cover", {0, 0}, {10, 10}, &overlay);
  EXPECT_EQ(events.Raycast(centre), &cover) << "a higher sorting order is hit before the others";
}

// Each entry takes front out of the raycast in a different way, and the same point must then reach
// back, which lies behind it.
TEST_F(EventSystemTest, ElementsThatAreNotTargetsLetThePointerThrough) {
  GameObject& back = Panel("back", {0, 0}, {400, 400});
  EventSystem& events = EventSystem::Get();
  const glm::vec2 centre = CentreOf(back);
  const std::vector<std::function<void(GameObject&)>> passThrough = {
      [](GameObject& o) { o.GetComponent<Image>()->raycastTarget = false; },
      [](GameObject& o) { o.GetComponent<Image>()->SetEnabled(false); },
      [](GameObject& o) { o.SetActive(false); },
      [](GameObject& o) { o.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.blocksRaycasts = false; }); },
      [](GameObject& o) {
        // A rectangle excludes its far edges, so one of zero size holds no point, not even the one
        // exactly at its position.
        o.GetComponent<RectTransform>()->sizeDelta = {0, 0};
      },
  };
  for (size_t i = 0; i < passThrough.size(); ++i) {
    GameObject& front = Panel("front" + std::to_string(i), {0, 0}, {200, 200});
    passThrough[i](front);
    EXPECT_EQ(events.Raycast(centre), &back) << "case " << i;
    // Clears the spot for the next case, so that a front which wrongly still blocks fails its own
    // case and not the later ones too.
    front.SetActive(false);
  }
  // A group at alpha 0 still blocks unless told not to.
  GameObject& faded = Panel("faded", {0, 0}, {200, 200});
  // Transparency alone does not let the pointer through; only blocksRaycasts does.
  faded.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
  EXPECT_EQ(events.Raycast(centre), &faded);
}

struct ClickCase {
  const char* name;
  std::function<void(Button&)> setUp;
  bool clicked;
};

// A click needs the button enabled, active and interactable, and no CanvasGroup on the object or
// its parent that turns interaction off.
TEST_F(EventSystemTest, ClickReachesOnlyAnEnabledInteractableButton) {
  const std::vector<ClickCase> cases = {
      {"plain", [](Button&) {}, true},
      {"component disabled", [](Button& b) { b.SetEnabled(false); }, false},
      {"not interactable", [](Button& b) { b.interactable = false; }, false},
      {"group not interactable",
       [](Button& b) {
         b.gameObject().AddComponent<CanvasGroup>([](CanvasGroup& g) { g.interactable = false; });
       },
       false},
      {"parent group not interactable",
       [](Button& b) {
         b.transform().parent()->gameObject().AddComponent<CanvasGroup>(
             [](CanvasGroup& g) { g.interactable = false; });
       },
       false},
      {"object inactive", [](Button& b) { b.gameObject().SetActive(false); }, false},
  };
  for (const ClickCase& c : cases) {
    // A fresh holder for each case keeps the group that one case adds to the parent from reaching
    // the buttons of later cases.
    GameObject& holder = Element(std::string("holder ") + c.name, {0, 0}, {1080, 1920});
    GameObject& object = Panel(c.name, {0, 0}, {300, 120}, &holder);
    Button& button = MakeButton(object, "b");
    c.setUp(button);
    log.clear();
    Tap(CentreOf(object));
    EXPECT_EQ(log, c.clicked ? std::vector<std::string>{"b:Click"} : std::vector<std::string>{}) << c.name;
    // The cases share one position on screen, so the finished one is hidden before the next button
    // is placed there.
    holder.SetActive(false);
  }
}

// The pointer goes to the topmost target and is not passed on to what lies beneath. The over panel
// has no Button, so it logs a press and a release but no click, and the button under it logs
// nothing.
TEST_F(EventSystemTest, CoveredButtonGetsNeitherPressNorClick) {
  GameObject& under = Panel("under", {0, 0}, {300, 120});
  MakeButton(under, "under");
  Listen(under, "under");
  GameObject& over = Panel("over", {0, 0}, {300, 120});
  Listen(over, "over");
  Tap(CentreOf(under));
  std::erase_if(log, [](const std::string& s) { return s.ends_with(":Update"); });
  EXPECT_EQ(log, (std::vector<std::string>{"over:Down", "over:Up"}));
}

TEST_F(EventSystemTest, ListenersRunInTheOrderAdded) {
  GameObject& object = Panel("button", {0, 0}, {300, 120});
  Button& button = object.AddComponent<Button>();
  for (const char* name : {"first", "second", "third"})
    button.onClick.AddListener(button, [this, name] { log.push_back(name); });
  Tap(CentreOf(object));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

// The button covers about x 195..345 and y 450..510 in window pixels, so a release at (5, 5) is
// well outside it. The move and the release are handled in the same frame, and the release
// position still decides against the click.
TEST_F(EventSystemTest, ReleaseAwayFromTheButtonIsNoClick) {
  GameObject& object = Panel("button", {0, 0}, {300, 120});
  MakeButton(object, "b");
  Input::PushPointerDown(CentreOf(object));
  Frames(1);
  Input::PushPointerMove({5, 5});
  Input::PushPointerUp({5, 5});
  Frames(1);
  EXPECT_TRUE(log.empty());
}

struct ReleaseCase {
  const char* name;
  // Looked up by name with Find, so the object names in the test have to be distinct.
  const char* releasedOver;  // object whose centre the release is at
  bool clicked;
};

// A release counts as a click when the object under it resolves to the pressed button. The icon
// has no Button of its own, so releasing there resolves upwards to its parent, while another
// button or a plain panel does not.
TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedButton) {
  // The pressed button with an icon child, a second button beside it and a plain panel below.
  GameObject& pressed = Panel("pressed", {-200, 0}, {300, 120});
  MakeButton(pressed, "pressed");
  Panel("icon", {0, 0}, {60, 60}, &pressed);
  MakeButton(Panel("other button", {200, 0}, {300, 120}), "other");
  Panel("panel", {0, -300}, {600, 200});
  const std::vector<ReleaseCase> cases = {
      {"on the same button", "pressed", true},
      {"on a child of the button", "icon", true},
      {"on another button", "other button", false},
      {"on a panel", "panel", false},
  };
  for (const ReleaseCase& c : cases) {
    log.clear();
    const glm::vec2 release = CentreOf(*engine.scene().Find(c.releasedOver));
    // The icon reaches 15 px from the centre and the button 75 px, so 40 px to the left presses
    // the button's own image and not the child.
    Input::PushPointerDown(CentreOf(pressed) + glm::vec2(-40, 0));  // beside the icon
    Frames(1);
    Input::PushPointerMove(release);
    Frames(1);
    Input::PushPointerUp(release);
    Frames(1);
    std::erase_if(log, [](const std::string& s) { return s.ends_with(":Update"); });
    EXPECT_EQ(log, c.clicked ? std::vector<std::string>{"pressed:Click"} : std::vector<std::string>{})
        << c.name;
  }
}

struct EdgeCase {
  const char* name;
  glm::vec2 at;  // window pixels
  bool inside;
};

// A rectangle holds min <= p < max on both axes, so rectangles that share an edge never both claim
// a point on it. The test points are multiples of a quarter pixel, which floats represent exactly,
// so no tolerance is involved.
TEST_F(EventSystemTest, HitRectanglesHoldTheirNearEdgesButNotTheirFarEdges) {
  // 200 canvas units at scale 0.5: window pixels x 220..320, y 430..530, exactly.
  GameObject& panel = Panel("panel", {0, 0}, {200, 200});
  // The points below only mean something if the panel lies exactly here, so the test stops if it
  // does not.
  ASSERT_EQ(panel.GetComponent<RectTransform>()->ScreenRect().min, glm::vec2(220, 430));
  const std::vector<EdgeCase> cases = {
      {"left edge", {220, 480}, true},
      {"top edge", {270, 430}, true},
      {"top-left corner", {220, 430}, true},
      {"just inside the right edge", {319.75f, 480}, true},
      {"right edge", {320, 480}, false},
      {"bottom edge", {270, 530}, false},
      {"bottom-right corner", {320, 530}, false},
      {"just left of the left edge", {219.75f, 480}, false},
  };
  for (const EdgeCase& c : cases)
    EXPECT_EQ(EventSystem::Get().Raycast(c.at), c.inside ? &panel : nullptr) << c.name;
}

TEST_F(EventSystemTest, TapOnTheEdgeBetweenTwoButtonsClicksOnlyTheOneItStarts) {
  // Window pixels x 270..370 and, drawn later (on top), 170..270: x 270 is the right one's near edge
  // and the left one's far edge.
  MakeButton(Panel("right", {100, 0}, {200, 200}), "right");
  // Made second so that it is drawn on top: if its far edge counted as inside, it would take the
  // tap at x 270 and the log would read left:Click.
  MakeButton(Panel("left", {-100, 0}, {200, 200}), "left");
  Tap({270, 480});
  std::erase_if(log, [](const std::string& s) { return s.ends_with(":Update"); });
  EXPECT_EQ(log, (std::vector<std::string>{"right:Click"}));
}

// After the press the pad keeps receiving events wherever the pointer goes. The drag delta is
// measured from the previous pointer position, not from the press point: moving from (300, 470) to
// (1, 1) gives -299,-469. A frame without movement sends no drag.
TEST_F(EventSystemTest, DragAndUpGoToThePressedObjectWherever) {
  GameObject& pad = Panel("pad", {0, 0}, {200, 200});
  Listen(pad, "pad");
  const glm::vec2 start = CentreOf(pad);
  Input::PushPointerDown(start);
  Frames(1);
  Input::PushPointerMove(start + glm::vec2(30, -10));
  Frames(1);
  Frames(1);                       // held still: no drag
  Input::PushPointerMove({1, 1});  // far outside the pad
  Frames(1);
  Input::PushPointerUp({1, 1});
  Frames(1);
  std::erase_if(log, [](const std::string& s) { return s.ends_with(":Update"); });
  const int dx = 1 - int(start.x + 30), dy = 1 - int(start.y - 10);
  EXPECT_EQ(
      log, (std::vector<std::string>{"pad:Down", "pad:Drag 30,-10",
                                     "pad:Drag " + std::to_string(dx) + "," + std::to_string(dy), "pad:Up"}));
}

// The raycast hits the icon, which has an image but no behaviour to take the press, so the press
// target becomes row, which has no image of its own.
TEST_F(EventSystemTest, PressOnAnImageGoesToTheNearestAncestorWithBehaviour) {
  GameObject& row = Element("row", {0, 0}, {600, 200});
  Listen(row, "row");
  GameObject& icon = Panel("icon", {0, 0}, {100, 100}, &row);
  Input::PushPointerDown(CentreOf(icon));
  Frames(1);
  EXPECT_EQ(EventSystem::Get().pressTarget(), &row);
}

// The listening object is created after the button, so its Update would come last in creation
// order. The click still follows it, which shows that pointer events are delivered after the whole
// update pass and see that frame's state.
TEST_F(EventSystemTest, DispatchRunsAfterEveryUpdate) {
  GameObject& object = Panel("button", {0, 0}, {300, 120});
  MakeButton(object, "b");
  GameObject& later = engine.scene().CreateObject("later");
  Listen(later, "later");
  Input::PushPointerDown(CentreOf(object));
  Frames(1);
  Input::PushPointerUp(CentreOf(object));
  // Drops the Update entry of the press frame. The release pushed just before is only queued, so
  // its click lands in the frame that follows.
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"later:Update", "b:Click"}));
}

TEST_F(EventSystemTest, PressedTintShowsWhileHeld) {
  GameObject& object = Panel("button", {0, 0}, {300, 120});
  Button& button = object.AddComponent<Button>();
  Image& image = *object.GetComponent<Image>();
  Input::PushPointerDown(CentreOf(object));
  Frames(1);
  EXPECT_TRUE(button.pressed());
  EXPECT_EQ(image.stateTint, button.pressedColor);
  Input::PushPointerUp(CentreOf(object));
  Frames(1);
  EXPECT_EQ(image.stateTint, button.normalColor);
  button.interactable = false;
  // The tint is refreshed while a frame runs, so changing interactable shows in the image only
  // after the next one.
  Frames(1);
  EXPECT_EQ(image.stateTint, button.disabledColor);
}

TEST_F(EventSystemTest, PointerOverUiFollowsTheTargets) {
  GameObject& panel = Panel("panel", {0, 0}, {200, 200});
  Input::PushPointerMove(CentreOf(panel));
  Frames(1);
  EXPECT_TRUE(IsPointerOverUi());
  panel.GetComponent<Image>()->raycastTarget = false;
  // No frame runs between the change and this check, so the answer reflects the current raycast
  // targets and not a result stored during the last frame.
  EXPECT_FALSE(IsPointerOverUi());
  panel.GetComponent<Image>()->raycastTarget = true;
  Input::PushPointerMove({2, 2});
  Frames(1);
  EXPECT_FALSE(IsPointerOverUi());
}

// The press target must not outlive its object. After the pad is destroyed with the pointer still
// down, the later move and release reach nobody, so the log holds the press alone and the target
// reads as null.
TEST_F(EventSystemTest, DestroyedPressTargetIsForgotten) {
  GameObject& pad = Panel("pad", {0, 0}, {200, 200});
  Listen(pad, "pad");
  Input::PushPointerDown(CentreOf(pad));
  Frames(1);
  Destroy(pad);
  Frames(1);
  Input::PushPointerMove({3, 3});
  Input::PushPointerUp({3, 3});
  Frames(1);
  EXPECT_EQ(EventSystem::Get().pressTarget(), nullptr);
  std::erase_if(log, [](const std::string& s) { return s.ends_with(":Update"); });
  EXPECT_EQ(log, (std::vector<std::string>{"pad:Down"}));
}

// A script names the button it taps: the path picks between two buttons of the same name, the
// press lands on the centre of the one found, and a name with nothing on screen taps nothing.
TEST_F(EventSystemTest, AScriptTapsTheObjectItNames) {
  GameObject& settings = Element("Settings", {-200, 0}, {400, 400});
  GameObject& pause = Element("Pause", {200, 0}, {400, 400});
  // At half a pixel per unit the two Close buttons span x 120..220 and 320..420, so the pixel
  // tapped tells which of them the script found.
  MakeButton(Panel("Close", {0, 0}, {200, 100}, &settings), "settings");
  MakeButton(Panel("Close", {0, 0}, {200, 100}, &pause), "pause");
  GameObject& hidden = Panel("Hidden", {0, 300}, {200, 100});
  MakeButton(hidden, "hidden");
  hidden.SetActive(false);
  // One JSON object per line. The bare name in the second entry matches both buttons, and the
  // expected log pins the choice to the one under Settings, which was created first.
  auto script = InputScript::Parse(R"({"frame":2,"tap":"Pause/Close"}
{"frame":5,"tap":"Close"}
{"frame":8,"tap":"Hidden"})");
  ASSERT_TRUE(script);
  engine.Service<InputSystem>().Play(std::move(*script));
  BeginLogCapture();
  // Ten frames run past the last entry at frame 8, so its error is logged before the capture ends.
  engine.RunFrames(10);
  const std::string errors = EndLogCapture();
  std::erase_if(log, [](const std::string& s) { return s.ends_with(":Update"); });
  EXPECT_EQ(log, (std::vector<std::string>{"pause:Click", "settings:Click"}));
  EXPECT_NE(errors.find("frame 8: nothing called \"Hidden\" on screen"), std::string::npos) << errors;
}

}  // namespace
}  // namespace engine::testing
