/*
 * Resizes its own rectangle to its content on the chosen axes, while enrolled with UiLayout from
 * enable to disable. Fit takes one source: an enabled LayoutGroup, else an enabled Text, else the
 * direct children.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void ContentSizeFitter::OnEnable() { UiLayout::Enrol(*this); }

void ContentSizeFitter::OnDisable() { UiLayout::Leave(*this); }

void ContentSizeFitter::Describe(Fields& f) {
  const std::initializer_list<std::pair<const char*, FitMode>> modes = {
      {"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}};
  f.Enum("horizontalFit", horizontalFit, modes);
  f.Enum("verticalFit", verticalFit, modes);
}

void ContentSizeFitter::Fit() {
  auto* rt = GetComponent<RectTransform>();
  const bool fit[2] = {horizontalFit == FitMode::PreferredSize, verticalFit == FitMode::PreferredSize};
  if (!rt || (!fit[0] && !fit[1])) return;
  glm::vec2 preferred{0};
  // Tells a measured size of 0 from no measurement at all; without it, an axis with no suitable
  // child would collapse to 0.
  bool known[2] = {true, true};
  if (const auto* group = GetComponent<LayoutGroup>(); group && group->enabled()) {
    preferred = group->PreferredSize();
  } else if (const auto* text = GetComponent<Text>(); text && text->enabled()) {
    // Measured once: unwrapped when the width is fitted too, else wrapped to the current width.
    if (fit[0]) {
      preferred = text->PreferredSize();
    } else {
      // The width stays at 0 here but is never applied, because this branch runs only when the
      // width is not fitted.
      preferred.y = text->PreferredHeight(rt->size().x);
    }
  } else {
    // Children with a size of their own; stretched ones follow this rectangle.
    known[0] = known[1] = false;
    for (const Transform* child : transform().children()) {
      if (!child->gameObject().activeSelf()) continue;
      const auto* c = child->gameObject().GetComponent<RectTransform>();
      if (!c) continue;
      for (int axis = 0; axis < 2; ++axis) {
        if (c->anchorMin[axis] != c->anchorMax[axis]) continue;
        // The largest child wins and positions are ignored: widths of 80 and 120 give 120.
        preferred[axis] = std::max(preferred[axis], c->sizeDelta[axis]);
        known[axis] = true;
      }
    }
  }
  for (int axis = 0; axis < 2; ++axis)
    if (fit[axis] && known[axis]) UiLayout::SetSize(*rt, axis, std::max(0.0f, preferred[axis]));
}

}  // namespace engine
