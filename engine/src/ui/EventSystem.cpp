/*
 * Turns the state of the left mouse button into press, drag, release and click calls on interface
 * objects. Once per frame, after the updates, it rebuilds the layout, finds the front-most graphic
 * under the pointer and climbs from there to the object that handles events. The press target and
 * the pressed selectable are remembered between frames as references that may go null, since
 * handlers can destroy objects. It also finds screen positions for scripted taps given by object
 * path.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScreen.h"

namespace engine {

namespace {

// Layout and show/hide helpers count as passive: adding them must not change who gets a press.
bool IsPassive(const Component& c) {
  // The casts match derived classes too, so a new kind of Graphic or LayoutGroup is passive
  // without being listed.
  return dynamic_cast<const Transform*>(&c) || dynamic_cast<const RectTransform*>(&c) ||
         dynamic_cast<const Graphic*>(&c) || dynamic_cast<const CanvasGroup*>(&c) ||
         dynamic_cast<const Canvas*>(&c) || dynamic_cast<const LayoutGroup*>(&c) ||
         dynamic_cast<const ContentSizeFitter*>(&c) || dynamic_cast<const UiScreen*>(&c);
}

// Being inside the rectangle is not enough: the object needs an enabled graphic that accepts
// raycasts, so an empty container lets the pointer through.
bool IsRaycastTarget(const UiNode& node, const glm::vec2& position) {
  if (!node.blocksRaycasts || !node.windowRect.Contains(position)) return false;
  for (const auto* graphic : node.object->GetComponents<Graphic>())
    if (graphic->raycastTarget && graphic->enabled()) return true;
  return false;
}

template <typename Hook>
void Send(GameObject* target, Hook&& hook) {
  if (!target) return;
  // A handler may add or remove components; collect references first and skip the ones that went.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target->components())
    if (!IsPassive(*c)) receivers.emplace_back(c.get());
  // The enabled state is asked just before each call, so a component that an earlier handler
  // switched off gets nothing.
  for (auto& receiver : receivers)
    if (Component* c = receiver.Get(); c && c->isActiveAndEnabled()) hook(*c);
}

// True when the object's own name and its closest ancestors' names are the path's, last first.
bool MatchesPath(const GameObject& object, const std::vector<std::string>& names) {
  // Panel/Ok matches an Ok directly under a Panel at any depth. Running out of parents before
  // names is a mismatch.
  const Transform* t = &object.transform();
  for (auto name = names.rbegin(); name != names.rend(); ++name, t = t->parent())
    if (!t || t->gameObject().name != *name) return false;
  return true;
}

// The result has at least one name: a path without a slash comes back whole. A trailing slash adds
// an empty last name.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
    names.push_back(path.substr(start, slash - start));
  names.push_back(path.substr(start));
  return names;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  // The hook captures this, so the destructor has to remove it.
  hook_ = engine_.AddHook(FramePhase::AfterUpdate, [this] { Process(); });
  InputScript::SetTapLocator(&EventSystem::LocateTapTarget);
}

std::optional<glm::vec2> EventSystem::LocateTapTarget(const std::string& path) {
  Scene& scene = Engine::Get().scene();
  // A tap may be looked up before this frame's Process, so the layout is brought up to date first.
  UiLayout::Rebuild(scene);
  const std::vector<std::string> names = SplitPath(path);
  for (const auto& object : scene.objects()) {
    if (!object->activeInHierarchy() || !MatchesPath(*object, names)) continue;
    const auto* rect = object->GetComponent<RectTransform>();
    if (!rect) continue;
    const UiRect screen = rect->ScreenRect();
    // Matches smaller than 1 by 1 are passed over and the search goes on in scene order. Whether
    // something covers the object is not tested.
    if (screen.size.x >= 1 && screen.size.y >= 1) return screen.center();
  }
  return std::nullopt;
}

EventSystem::~EventSystem() { engine_.RemoveHook(hook_); }

EventSystem& EventSystem::Get() { return Engine::Get().Service<EventSystem>(); }

std::vector<GameObject*> EventSystem::RaycastAll(const glm::vec2& position) const {
  std::vector<GameObject*> hits;
  const auto canvases = Canvas::RootsOf(engine_.scene());
  std::vector<UiNode> nodes;
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    // Walk appends, so the list must be emptied for each canvas.
    nodes.clear();
    (*canvas)->Walk(nodes);
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
      if (IsRaycastTarget(*node, position)) hits.push_back(node->object);
  }
  return hits;
}

// Same front-to-back order as RaycastAll, but it stops at the first hit.
GameObject* EventSystem::Raycast(const glm::vec2& position) const {
  const auto canvases = Canvas::RootsOf(engine_.scene());
  std::vector<UiNode> nodes;
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    nodes.clear();
    (*canvas)->Walk(nodes);
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
      if (IsRaycastTarget(*node, position)) return node->object;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUi() const { return Raycast(Input::mousePosition()) != nullptr; }

// Lets a press on a button's label reach the button: passive components are climbed past until an
// object has some other one. A disabled component still ends the climb, although Send will not
// call it. With none found, the hit object itself is the target.
GameObject* EventSystem::EventTargetFor(GameObject& hit) {
  for (Transform* t = &hit.transform(); t; t = t->parent()) {
    GameObject& object = t->gameObject();
    for (const auto& c : object.components())
      if (!IsPassive(*c)) return &object;
  }
  return &hit;
}

Selectable* EventSystem::SelectableFor(GameObject& hit) { return hit.GetComponentInParent<Selectable>(); }

void EventSystem::Process() {
  UiLayout::Rebuild(engine_.scene());
  const glm::vec2 position = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    // Clears a press whose release was never seen, or that widget would keep looking pressed.
    if (Selectable* previous = pressed_.Get()) previous->press_.pressed = false;
    pressTarget_ = nullptr;
    pressed_ = nullptr;
    // Setting both makes the first drag delta count from the press point.
    pressPosition_ = lastPosition_ = position;
    if (GameObject* hit = Raycast(position)) {
      pressTarget_ = EventTargetFor(*hit);
      // A selectable that is not interactable is not remembered, so it cannot be clicked, yet its
      // object still gets the pointer events.
      if (Selectable* selectable = SelectableFor(*hit); selectable && selectable->IsInteractable()) {
        pressed_ = selectable;
        selectable->press_.pressed = true;
      }
      PointerEventData event{position, {0, 0}, position, 0};
      Send(pressTarget_.Get(), [&](Component& c) { c.OnPointerDown(event); });
    }
  } else if (Input::GetMouseButton(0) && position != lastPosition_) {
    // Drags go to the object that took the press, even after the pointer has left it. Moving from
    // (10, 10) to (14, 10) gives a delta of (4, 0).
    PointerEventData event{position, position - lastPosition_, pressPosition_, 0};
    lastPosition_ = position;
    Send(pressTarget_.Get(), [&](Component& c) { c.OnDrag(event); });
  }
  // Tested apart from the press branch, so a press and release within one frame still make a
  // click.
  if (Input::GetMouseButtonUp(0)) {
    PointerEventData event{position, position - lastPosition_, pressPosition_, 0};
    GameObject* target = pressTarget_.Get();
    // Keeps a copy, because the members are reset before any handler runs; the reference is asked
    // again after OnPointerUp.
    const Ref<Selectable> pressedRef = pressed_;
    Selectable* pressed = pressedRef.Get();
    pressTarget_ = nullptr;
    pressed_ = nullptr;
    if (pressed) pressed->press_.pressed = false;
    Send(target, [&](Component& c) { c.OnPointerUp(event); });
    // OnPointerUp may have destroyed or disabled the widget; ask again.
    pressed = pressedRef.Get();
    if (pressed && pressed->IsInteractable()) {
      GameObject* hit = Raycast(position);
      // A click needs the release to land on the same selectable as the press. Any graphic
      // belonging to it will do, while sliding off before letting go cancels the click.
      if (hit && SelectableFor(*hit) == pressed) pressed->OnClick();
    }
  }
}

bool IsPointerOverUi() { return EventSystem::Get().IsPointerOverUi(); }

}  // namespace engine
