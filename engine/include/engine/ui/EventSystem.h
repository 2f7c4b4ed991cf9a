// The interface's pointer dispatch: finds the topmost raycast target under the pointer and sends it
// pointer down, drag and up; turns press-and-release over a button or toggle into a click.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Selectable;

/// Runs once a frame after every Update (FramePhase::AfterUpdate), reading engine::Input's primary
/// pointer. Order in a frame: pointer down, then drag (pointer held and moved), then pointer up and
/// the click. OnPointerDown, OnDrag and OnPointerUp go to the enabled components of the event target:
/// the hit object, or, when it carries only passive widgets (RectTransform, Image, Text, CanvasGroup,
/// Canvas, LayoutGroup, ContentSizeFitter, UiScreen), its nearest ancestor that carries anything
/// else. Drag and up go to the object that took the press, wherever the pointer is by then. Every
/// pass first brings the layout groups and fitters up to date (UiLayout), so presses land where
/// things are drawn. Works without graphics.
class EventSystem final : public EngineService {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  /// The engine's event system (made on first use; canvases make it when they wake).
  static EventSystem& Get();

  /// The topmost raycast target under a position in window pixels (top-left origin) over every
  /// root canvas of the active scene, or nullptr. Targets are enabled graphics with raycastTarget set,
  /// on active objects, with a rectangle of non-zero size, not under a group that blocks no raycasts.
  GameObject* Raycast(const glm::vec2& position) const;
  /// Every raycast target under the position, topmost first.
  std::vector<GameObject*> RaycastAll(const glm::vec2& position) const;
  /// True when the pointer (Input::mousePosition) is over any raycast target.
  bool IsPointerOverUi() const;

  /// The object that took the current press, or nullptr.
  GameObject* pressTarget() const { return pressTarget_.Get(); }

  /// One dispatch pass (the AfterUpdate hook calls it).
  void Process();

  /// The object the pointer events for a hit go to (see the class comment).
  static GameObject* EventTargetFor(GameObject& hit);
  /// The button, toggle or slider a hit object belongs to (on it or the nearest ancestor), or nullptr.
  static Selectable* SelectableFor(GameObject& hit);

  /// The centre, in window pixels, of the first active interface object of the running scene named
  /// by `path`: its own name, or the names of its closest ancestors and its own joined with '/'
  /// ("Panel/CloseButton"). Nothing when no such object is on screen. Input scripts tap with it.
  static std::optional<glm::vec2> LocateTapTarget(const std::string& path);

 private:
  Engine& engine_;
  int hook_ = 0;
  Ref<GameObject> pressTarget_;
  Ref<Selectable> pressed_;
  glm::vec2 pressPosition_{0};
  glm::vec2 lastPosition_{0};
};

/// Shorthand for EventSystem::Get().IsPointerOverUi().
bool IsPointerOverUi();

}  // namespace engine
