/*
 * Computes where interface objects lie by walking from the root canvas down to the object. FrameOf
 * gathers the ancestors, starts from the canvas's frame and applies ChildFrame once per level; the
 * public queries build on that result, and nothing is cached between calls. A frame holds the
 * pivot's position, the scale and a rectangle relative to the pivot, with y up, and ToWindow and
 * WindowToLocal convert to and from y-down window pixels.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect UiFrame::ToWindow(int windowHeight) const {
  const glm::vec2 a = origin + scale * rect.min;
  const glm::vec2 b = origin + scale * rect.max();
  // A negative scale swaps the corners, so they are sorted before the flip. In a window 600 high,
  // y from 100 to 150 gives a top edge at 450.
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return UiRect{{lo.x, float(windowHeight) - hi.y}, hi - lo};
}

std::optional<glm::vec2> UiFrame::WindowToLocal(const glm::vec2& windowPixel, int windowHeight) const {
  // A zero scale flattens the element, so no local point can be worked out.
  if (scale.x == 0 || scale.y == 0) return std::nullopt;
  const glm::vec2 yUp{windowPixel.x, float(windowHeight) - windowPixel.y};
  return (yUp - origin) / scale;
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::SetAnchor(const glm::vec2& anchorAndPivot) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
}

UiRect RectTransform::rect() const { return Frame().rect; }

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  // Solves size = anchor span + sizeDelta for sizeDelta: anchors 0 to 1 in a parent 300 wide and a
  // wanted size of 200 give -100. Without a parent the span is 0.
  const Transform* parent = transform().parent();
  const glm::vec2 parentSize = parent ? FrameOf(parent->gameObject()).rect.size : glm::vec2(0);
  const float span = (anchorMax[axis] - anchorMin[axis]) * parentSize[axis];
  sizeDelta[axis] = size - span;
}

UiRect RectTransform::ScreenRect() const { return Frame().ToWindow(Screen::height()); }

std::optional<glm::vec2> RectTransform::ScreenToLocal(const glm::vec2& windowPixel) const {
  return Frame().WindowToLocal(windowPixel, Screen::height());
}

UiFrame RectTransform::Frame() const { return FrameOf(gameObject()); }

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const GameObject& child) {
  const glm::vec3 localScale = child.transform().localScale();
  // An object without a RectTransform fills its parent, so its children still have a rectangle to
  // anchor to.
  glm::vec2 anchorMin{0}, anchorMax{1}, pivot{0.5f}, position{0}, sizeDelta{0};
  if (const auto* rt = child.GetComponent<RectTransform>()) {
    anchorMin = rt->anchorMin;
    anchorMax = rt->anchorMax;
    pivot = rt->pivot;
    position = rt->anchoredPosition;
    sizeDelta = rt->sizeDelta;
  }
  const UiRect& p = parent.rect;
  const glm::vec2 aMin = p.min + anchorMin * p.size;
  const glm::vec2 aMax = p.min + anchorMax * p.size;
  const glm::vec2 size = (aMax - aMin) + sizeDelta;
  // With a parent from -100 to 100, both anchors and the pivot at 0.5, position 10 and sizeDelta
  // 50, the pivot lands at 10 and the rectangle runs from -25 to 25 around it.
  const glm::vec2 pivotInParent = aMin + (aMax - aMin) * pivot + position;
  UiFrame frame;
  // The offset uses the parent's scale alone; the object's own scale acts about its pivot.
  frame.origin = parent.origin + parent.scale * pivotInParent;
  frame.scale = parent.scale * glm::vec2(localScale);
  frame.rect = UiRect{-pivot * size, size};
  frame.canvasScale = parent.canvasScale;
  return frame;
}

namespace {
UiFrame DefaultRootFrame() {
  Canvas defaults;
  return defaults.RootFrame();
}
}  // namespace

UiFrame RectTransform::FrameOf(const GameObject& object) {
  // Collect the chain up to the root canvas (or the topmost ancestor), then lay out downwards.
  std::vector<const GameObject*> chain;
  const Canvas* root = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (const auto* canvas = o.GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
      root = canvas;
      break;
    }
    chain.push_back(&o);
  }
  UiFrame frame;
  if (root) {
    frame = root->RootFrame();
  } else {
    // The topmost ancestor stands in for a root canvas.
    frame = DefaultRootFrame();
    chain.pop_back();
  }
  // The chain was gathered from the object upwards, and each frame needs its parent's, so it is
  // walked backwards.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = ChildFrame(frame, **it);
  return frame;
}

void RectTransform::Describe(Fields& f) {
  f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("anchoredPosition", anchoredPosition)(
      "sizeDelta", sizeDelta);
}

}  // namespace engine
