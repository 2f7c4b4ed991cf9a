// Rows and columns: places the active children of an interface object one after another, with
// padding, spacing and an alignment of the whole run inside the rectangle.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

namespace engine {

/// Lays out the active children that have a RectTransform, in hierarchy order: left to right for a
/// Horizontal group, top to bottom for a Vertical one. Each child keeps its size (and its pivot, so
/// a pop-in still grows from its centre); the group sets its anchors to its own top-left corner and
/// its anchoredPosition. Children take their slots whatever their local scale.
///
/// The layout is brought up to date by UiLayout before each pointer dispatch and before drawing,
/// so a change made in Update shows in the same frame. Code that reads a child's place right after
/// building calls UiLayout::Rebuild first.
class LayoutGroup final : public Behaviour<LayoutGroup> {
 public:
  enum class Direction { Horizontal, Vertical };

  Direction direction = Direction::Vertical;
  RectOffset padding;  ///< canvas units between the rectangle's sides and the children
  float spacing = 0;   ///< canvas units between neighbouring children
  /// Where the run of children sits when it does not fill the rectangle (and where each child sits
  /// across the run): UpperLeft puts a column at the top, MiddleCenter in the middle.
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  /// Children take the whole width of a column (the height of a row), less the padding.
  bool fillCrossAxis = false;

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Fields& f) override;

  /// Places the children in the group's current rectangle.
  void Arrange();
  /// The size the children need, padding included: the sum along the direction, the largest across.
  glm::vec2 PreferredSize() const;
};

}  // namespace engine
