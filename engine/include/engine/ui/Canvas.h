// The root of an interface tree: scales the portrait reference layout to the window and lists the
// tree's objects in drawing order.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class GameObject;
class Scene;

/// One visible object of an interface tree, as drawing and raycasting walk it.
struct UiNode {
  GameObject* object = nullptr;
  UiFrame frame;
  UiRect windowRect;           ///< window pixels from the top-left corner
  float alpha = 1;             ///< product of every CanvasGroup alpha from the root to this object
  bool blocksRaycasts = true;  ///< false when any CanvasGroup above (or on) it says so
  bool interactable = true;    ///< false when any CanvasGroup above (or on) it says so
};

/// A Canvas on an object with no Canvas above it is a root: its rectangle is the whole window,
/// measured in reference pixels. The scale factor follows the screen size:
/// - Expand (the default) takes the smaller of the width ratio and the height ratio of the window to
///   the reference resolution, so the whole reference layout always fits: on a phone taller than
///   9:16 that is the width (taller phones get more room between top- and bottom-anchored items),
///   on a wider window (a tablet, a desktop window turned landscape) the height.
/// - MatchWidthOrHeight blends, in log space, the width ratio (match 0) and the height ratio
///   (match 1).
/// A Canvas below another canvas has no effect of its own.
class Canvas final : public Behaviour<Canvas> {
 public:
  void Describe(Fields& f) override;
  static constexpr glm::vec2 kReferenceResolution{1080, 1920};

  glm::vec2 referenceResolution = kReferenceResolution;  ///< pixels of the layout the interface was made for
  enum class ScaleMode { Expand, MatchWidthOrHeight };
  ScaleMode scaleMode = ScaleMode::Expand;
  float matchWidthOrHeight = 0;  ///< MatchWidthOrHeight: 0 matches the width, 1 the height, in between blends
  int sortingOrder = 0;          ///< root canvases draw in ascending order; higher ones are hit first

  void Awake() override;

  /// Window pixels per canvas unit for a window of the given size.
  float ScaleFactor(int windowWidth, int windowHeight) const;
  /// The root frame for the current window (engine::Screen).
  UiFrame RootFrame() const;
  /// True when no ancestor carries a Canvas.
  bool IsRoot() const;

  /// Every active object of this canvas's tree in drawing order: depth first, a parent before its
  /// children, later siblings after (on top of) earlier ones.
  void Walk(std::vector<UiNode>& nodes) const;

  /// Active root canvases of a scene in drawing order (sortingOrder, then creation order).
  static std::vector<Canvas*> RootsOf(const Scene& scene);
};

}  // namespace engine
