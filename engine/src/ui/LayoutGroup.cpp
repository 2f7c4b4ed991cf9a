/*
 * Places a group's active children in a row or column and reports the size they need. SlotsOf
 * collects the children that have a RectTransform along with their sizes; PreferredSize adds these
 * up, while Arrange writes anchors, size and position back into each child. The group enrols with
 * UiLayout while enabled and leaves it when disabled.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void RectOffset::Describe(Fields& f) {
  f("left", left);
  f("right", right);
  f("top", top);
  f("bottom", bottom);
}

void LayoutGroup::OnEnable() { UiLayout::Enrol(*this); }

void LayoutGroup::OnDisable() { UiLayout::Leave(*this); }

void LayoutGroup::Describe(Fields& f) {
  f.Enum("direction", direction, {{"Horizontal", Direction::Horizontal}, {"Vertical", Direction::Vertical}});
  f("padding", padding);
  f("spacing", spacing);
  f.Enum("childAlignment", childAlignment,
         {{"UpperLeft", TextAnchor::UpperLeft},
          {"UpperCenter", TextAnchor::UpperCenter},
          {"UpperRight", TextAnchor::UpperRight},
          {"MiddleLeft", TextAnchor::MiddleLeft},
          {"MiddleCenter", TextAnchor::MiddleCenter},
          {"MiddleRight", TextAnchor::MiddleRight},
          {"LowerLeft", TextAnchor::LowerLeft},
          {"LowerCenter", TextAnchor::LowerCenter},
          {"LowerRight", TextAnchor::LowerRight}});
  f("fillCrossAxis", fillCrossAxis);
}

namespace {

struct Slot {
  RectTransform* rect;
  glm::vec2 size;
};

/// The laid-out children and their sizes in a group of `groupSize` canvas units.
std::vector<Slot> SlotsOf(const GameObject& group, const glm::vec2& groupSize) {
  std::vector<Slot> slots;
  for (const Transform* child : group.transform().children()) {
    GameObject& object = child->gameObject();
    // An inactive child gets no slot, and therefore no spacing either.
    if (!object.activeSelf()) continue;
    if (auto* rt = object.GetComponent<RectTransform>())
      slots.push_back({rt, UiLayout::SizeIn(*rt, groupSize)});
  }
  return slots;
}

}  // namespace

glm::vec2 LayoutGroup::PreferredSize() const {
  const auto* self = GetComponent<RectTransform>();
  const glm::vec2 size = self ? self->size() : glm::vec2(0);
  const int main = direction == Direction::Horizontal ? 0 : 1, cross = 1 - main;
  const std::vector<Slot> slots = SlotsOf(gameObject(), size);
  glm::vec2 preferred{0};
  for (const Slot& slot : slots) {
    preferred[main] += slot.size[main];
    preferred[cross] = std::max(preferred[cross], slot.size[cross]);
  }
  // The check matters: size() - 1 on an empty list would wrap to a huge number. Widths 50, 30 and
  // 20 with spacing 10 give 100 + 20, before padding.
  if (!slots.empty()) preferred[main] += spacing * float(slots.size() - 1);
  return preferred + glm::vec2(padding.horizontal(), padding.vertical());
}

void LayoutGroup::Arrange() {
  const auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const glm::vec2 size = self->size();
  const int main = direction == Direction::Horizontal ? 0 : 1, cross = 1 - main;
  // Worked out from the group's top-left corner with y growing downwards, the way a column reads.
  const glm::vec2 contentMin{padding.left, padding.top};
  const glm::vec2 content = size - glm::vec2(padding.horizontal(), padding.vertical());
  std::vector<Slot> slots = SlotsOf(gameObject(), size);
  if (slots.empty()) return;
  float run = spacing * float(slots.size() - 1);
  for (Slot& slot : slots) {
    // Padding larger than the group makes the content negative, hence the floor at zero.
    if (fillCrossAxis) slot.size[cross] = std::max(0.0f, content[cross]);
    run += slot.size[main];
  }
  const int a = int(childAlignment);
  // Relies on TextAnchor counting row by row, three to a row: value 5 is column 2, row 1, giving
  // (1, 0.5).
  const glm::vec2 align{float(a % 3) * 0.5f, float(a / 3) * 0.5f};  // 0 left/upper .. 1 right/lower
  // With content 300, run 200 and centre alignment the first child starts 50 past the padding. A
  // run that is too long gives a negative offset and spills over.
  float pen = contentMin[main] + (content[main] - run) * align[main];
  for (const Slot& slot : slots) {
    glm::vec2 topLeft;
    topLeft[main] = pen;
    topLeft[cross] = contentMin[cross] + (content[cross] - slot.size[cross]) * align[cross];
    RectTransform& rt = *slot.rect;
    // Both anchors go to the parent's top left corner, which makes sizeDelta the full size.
    // Anchors set by hand are overwritten.
    rt.anchorMin = rt.anchorMax = glm::vec2(0, 1);
    rt.sizeDelta = slot.size;
    // Anchored positions refer to the pivot with y up: top 10, height 40 and pivot 0.5 give -(10 +
    // 20) = -30.
    rt.anchoredPosition = {topLeft.x + rt.pivot.x * slot.size.x,
                           -(topLeft.y + (1 - rt.pivot.y) * slot.size.y)};
    pen += slot.size[main] + spacing;
  }
}

}  // namespace engine
