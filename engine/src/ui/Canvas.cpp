/*
 * Turns a canvas and the objects below it into a flat list of nodes with their window rectangles,
 * opacity and input flags. The root frame comes from the window size and the scale factor, and
 * each child's frame is computed from its parent's. Parents come before children and lower
 * canvases before higher ones, so a reader that wants the front-most element first goes through
 * both lists backwards, as EventSystem does.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "ui/UiRenderer.h"

namespace engine {

void Canvas::Awake() {
  // A scene with an interface gets pointer dispatch and drawing without further set-up.
  if (Engine::Current()) {
    EventSystem::Get();
    Engine::Get().Service<UiRenderer>();
  }
}

// Blends the two ratios as powers of two, so that opposite changes cancel out. With twice the
// reference width and half its height the logs are 1 and -1: a match of 0.5 gives a factor of 1, a
// match of 0 gives 2, and Expand takes the smaller, 0.5. A size of zero or less gives 1, which
// keeps the division in RootFrame valid.
float Canvas::ScaleFactor(int windowWidth, int windowHeight) const {
  if (windowWidth <= 0 || windowHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return 1;
  const float byWidth = std::log2(float(windowWidth) / referenceResolution.x);
  const float byHeight = std::log2(float(windowHeight) / referenceResolution.y);
  if (scaleMode == ScaleMode::Expand) return std::exp2(std::min(byWidth, byHeight));
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UiFrame Canvas::RootFrame() const {
  const int w = Screen::width(), h = Screen::height();
  const float factor = ScaleFactor(w, h);
  // The size in canvas units: a 1600 by 900 window at factor 2 gives 800 by 450, placed around the
  // window's centre.
  const glm::vec2 size = glm::vec2(float(w), float(h)) / factor;
  UiFrame frame;
  frame.origin = glm::vec2(float(w), float(h)) * 0.5f;
  frame.scale = glm::vec2(factor);
  frame.rect = UiRect{-size * 0.5f, size};
  frame.canvasScale = factor;
  return frame;
}

// A canvas higher up counts even when it is disabled, so the nested one does not become a root
// then.
bool Canvas::IsRoot() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

namespace {
void WalkChildren(const GameObject& object, const UiNode& parent, int windowHeight,
                  std::vector<UiNode>& nodes) {
  for (const Transform* child : object.transform().children()) {
    GameObject& c = child->gameObject();
    // activeSelf is enough, because Walk has checked the canvas's own ancestors and an inactive
    // object is skipped with everything below it.
    if (!c.activeSelf()) continue;
    UiNode node;
    node.object = &c;
    node.frame = RectTransform::ChildFrame(parent.frame, c);
    node.windowRect = node.frame.ToWindow(windowHeight);
    node.alpha = parent.alpha;
    node.blocksRaycasts = parent.blocksRaycasts;
    node.interactable = parent.interactable;
    // Alphas multiply while the flags can only be switched off, so a child group cannot undo what
    // a parent group blocks.
    for (const auto* group : c.GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      node.alpha *= group->alpha;
      node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
      node.interactable = node.interactable && group->interactable;
    }
    nodes.push_back(node);
    WalkChildren(c, node, windowHeight, nodes);
  }
}
}  // namespace

void Canvas::Walk(std::vector<UiNode>& nodes) const {
  if (!gameObject().activeInHierarchy()) return;
  UiNode root;
  root.object = &gameObject();
  root.frame = RootFrame();
  const int windowHeight = Screen::height();
  root.windowRect = root.frame.ToWindow(windowHeight);
  for (const auto* group : gameObject().GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    root.alpha *= group->alpha;
    root.blocksRaycasts = root.blocksRaycasts && group->blocksRaycasts;
    root.interactable = root.interactable && group->interactable;
  }
  nodes.push_back(root);
  WalkChildren(gameObject(), root, windowHeight, nodes);
}

std::vector<Canvas*> Canvas::RootsOf(const Scene& scene) {
  std::vector<Canvas*> roots;
  for (const auto& object : scene.objects()) {
    if (!object->activeInHierarchy()) continue;
    auto* canvas = object->GetComponent<Canvas>();
    if (canvas && canvas->enabled() && canvas->IsRoot()) roots.push_back(canvas);
  }
  // Stable, so canvases with equal sortingOrder keep their scene order.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void Canvas::Describe(Fields& f) {
  f("referenceResolution", referenceResolution);
  f.Enum("scaleMode", scaleMode,
         {{"Expand", ScaleMode::Expand}, {"MatchWidthOrHeight", ScaleMode::MatchWidthOrHeight}});
  f("matchWidthOrHeight", matchWidthOrHeight)("sortingOrder", sortingOrder);
}

}  // namespace engine
