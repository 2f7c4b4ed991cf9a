// The layout pass of the interface: safe areas, content size fitters, then row and column groups.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class RectTransform;
class Scene;

/// The enabled fitters and groups of the engine's scenes; they enrol when enabled and leave when
/// disabled, so a scene without any pays nothing. The event system runs Rebuild before each pointer
/// dispatch and the interface renderer before drawing.
class UiLayout final : public EngineService {
 public:
  explicit UiLayout(Engine& engine);

  /// Applies every enabled SafeArea of the scene, fits every enabled ContentSizeFitter, deepest
  /// first, then arranges every enabled LayoutGroup, outermost first. Call it after building an
  /// interface in code to read its places at once.
  static void Rebuild(Scene& scene);

  /// Called by SafeArea, ContentSizeFitter and LayoutGroup from OnEnable and OnDisable, on the current
  /// engine.
  static void Enrol(Component& member);
  static void Leave(Component& member);

  /// Sets a rectangle's size along one axis (0 = x, 1 = y), canvas units, keeping its anchors.
  static void SetSize(RectTransform& rt, int axis, float size);
  /// A rectangle's size in a parent of `parentSize` canvas units (no walk up the hierarchy).
  static glm::vec2 SizeIn(const RectTransform& rt, const glm::vec2& parentSize);

 private:
  void RebuildScene(Scene& scene);
  std::vector<Ref<Component>> members_;
};

}  // namespace engine
