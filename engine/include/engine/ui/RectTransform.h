// The layout rectangle of an interface object: anchors in its parent's rectangle, pivot, position
// and size in canvas units, and the window-pixel rectangle that follows from them.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

/// An axis-aligned rectangle. In canvas units y points up; in window pixels y points down.
struct UiRect {
  glm::vec2 min{0};  ///< bottom-left in canvas units, top-left in window pixels
  glm::vec2 size{0};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  /// Strict on the far edges, so a rectangle of zero size contains nothing.
  bool Contains(const glm::vec2& point) const {
    return size.x > 0 && size.y > 0 && point.x >= min.x && point.y >= min.y && point.x < min.x + size.x &&
           point.y < min.y + size.y;
  }
};

/// Where an interface object sits in the window: local canvas units map to window pixels as
/// `origin + scale * local` with y up from the bottom of the window (see ToWindow for y down).
struct UiFrame {
  glm::vec2 origin{0};    ///< window pixels, y up, of the object's pivot
  glm::vec2 scale{1};     ///< window pixels per canvas unit along each axis (canvas scale × local scales)
  UiRect rect;            ///< the object's rectangle in its own canvas units, relative to its pivot
  float canvasScale = 1;  ///< the root canvas's scale factor alone
  /// The rectangle in window pixels from the top-left corner, as pointer positions are given.
  UiRect ToWindow(int windowHeight) const;
  /// A window pixel (top-left origin) in the object's own canvas units, relative to its pivot as
  /// `rect` is; nullopt while the frame is scaled to nothing along an axis.
  std::optional<glm::vec2> WindowToLocal(const glm::vec2& windowPixel, int windowHeight) const;
};

/// Beside the Transform of every interface object. Units are canvas units: reference pixels of the
/// 1080×1920 portrait layout (see Canvas). The local scale is the Transform's localScale; rotation is
/// not applied to interface objects. Positive y is up, as in the parent's rectangle.
class RectTransform final : public Behaviour<RectTransform> {
 public:
  void Describe(Fields& f) override;
  glm::vec2 anchorMin{0.5f};  ///< in the parent's rectangle, (0, 0) bottom-left, (1, 1) top-right
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};  ///< in this rectangle, the point that anchoredPosition places and scale keeps
  glm::vec2 anchoredPosition{0};  ///< pivot's offset from its anchor reference point, canvas units
  glm::vec2 sizeDelta{100, 100};  ///< size minus the anchors' span; with equal anchors, the size itself

  /// Stretches over the whole parent rectangle (anchors 0..1, no size delta, no offset).
  void Stretch();
  /// Sets anchors and pivot to one point of the parent, e.g. (0, 1) for the top-left corner.
  void SetAnchor(const glm::vec2& anchorAndPivot);

  /// This rectangle relative to its pivot, canvas units (the parent's rect taken from the hierarchy).
  UiRect rect() const;
  /// Width and height in canvas units.
  glm::vec2 size() const { return rect().size; }
  /// Changes sizeDelta so that the size along one axis (0 = x, 1 = y) becomes `size` canvas units.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Where the object is drawn and hit, in window pixels from the top-left corner.
  UiRect ScreenRect() const;
  /// A pointer position (window pixels from the top-left corner) in this rectangle's canvas units,
  /// relative to its pivot like `rect()`: (0, 0) is the pivot, rect().min the bottom-left corner.
  /// Canvas scale and every local scale on the way are undone. nullopt while the object or an
  /// ancestor is scaled to zero (a pop-in's first frame), when no point maps into it.
  std::optional<glm::vec2> ScreenToLocal(const glm::vec2& windowPixel) const;
  /// The object's placement in the window, computed up the hierarchy to its root canvas.
  UiFrame Frame() const;

  /// The frame of a child of a parent frame, for an object with or without a RectTransform (an object
  /// without one stretches over its parent).
  static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
  /// The frame of an object, up the hierarchy. An object outside any canvas is laid out as if its
  /// topmost ancestor were a root canvas with default settings.
  static UiFrame FrameOf(const GameObject& object);
};

}  // namespace engine
