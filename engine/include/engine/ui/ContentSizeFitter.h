// Sizes an interface object's rectangle to what it holds: its row or column of children, or its text.
#pragma once

#include "engine/core/Component.h"

namespace engine {

/// On each fitted axis the rectangle takes its content's preferred size:
/// - with a LayoutGroup on the object, what the group's children need (LayoutGroup::PreferredSize);
/// - else with a Text, the text's size (unwrapped width; the height wrapped to the current width
///   when only the height is fitted);
/// - else the largest of the children that have a size of their own (point anchors on that axis);
///   children that stretch with the object follow it and do not count.
/// Fitters run before layout groups, deepest first, so nested fitted rows and columns settle in one
/// pass. On an axis that a parent group fills (LayoutGroup::fillCrossAxis) the group wins.
class ContentSizeFitter final : public Behaviour<ContentSizeFitter> {
 public:
  enum class FitMode { Unconstrained, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Fields& f) override;

  /// Sets the rectangle's size on the fitted axes.
  void Fit();
};

}  // namespace engine
