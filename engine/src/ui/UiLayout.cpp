/*
 * Keeps a list of layout components and, on request, settles the rectangles of one scene.
 * Components join through Enrol and go through Leave; Rebuild finds the service and runs
 * RebuildScene, which applies safe areas, then fitters from the deepest up, then groups from the
 * root down. SetSize and SizeIn convert between a rectangle's size and its anchors and sizeDelta.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace engine {

namespace {
int DepthOf(const GameObject& object) {
  int depth = 0;
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) ++depth;
  return depth;
}
}  // namespace

UiLayout::UiLayout(Engine&) {}

void UiLayout::Rebuild(Scene& scene) {
  if (Engine* engine = Engine::Current())
    if (UiLayout* layout = engine->FindService<UiLayout>()) layout->RebuildScene(scene);
}

void UiLayout::RebuildScene(Scene& scene) {
  std::erase_if(members_, [](const Ref<Component>& m) { return !m; });
  struct Entry {
    Component* member;
    int depth;
  };
  std::vector<Entry> fitters, groups;
  std::vector<SafeArea*> safeAreas;
  // Pointers are copied out before any component is called, so a call that enrols another member
  // does not disturb this loop.
  for (const Ref<Component>& ref : members_) {
    Component* member = ref.Get();
    if (!member->isActiveAndEnabled() || member->gameObject().scene() != &scene) continue;
    if (auto* safe = dynamic_cast<SafeArea*>(member)) {
      safeAreas.push_back(safe);
      continue;
    }
    // Whatever is neither a SafeArea nor a ContentSizeFitter is later cast to LayoutGroup
    // unchecked, so only these three kinds may enrol.
    const Entry entry{member, DepthOf(member->gameObject())};
    (dynamic_cast<ContentSizeFitter*>(member) ? fitters : groups).push_back(entry);
  }
  // Safe areas first: they give the rectangles that fitters and groups work inside.
  for (SafeArea* safe : safeAreas) safe->Apply();
  // Sizes bottom-up, so a fitted column sees its fitted rows; places top-down, so a group arranges
  // its children in the size its own parent gave it.
  std::stable_sort(fitters.begin(), fitters.end(),
                   [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
  for (const Entry& e : fitters) static_cast<ContentSizeFitter*>(e.member)->Fit();
  for (const Entry& e : groups) static_cast<LayoutGroup*>(e.member)->Arrange();
}

void UiLayout::Enrol(Component& member) {
  auto& members = Engine::Get().Service<UiLayout>().members_;
  for (const Ref<Component>& m : members)
    if (m.Get() == &member) return;
  members.emplace_back(&member);
}

void UiLayout::Leave(Component& member) {
  // Finds without making: components also leave while an engine shuts down.
  Engine* engine = Engine::Current();
  if (UiLayout* layout = engine ? engine->FindService<UiLayout>() : nullptr)
    std::erase_if(layout->members_, [&](const Ref<Component>& m) { return m.Get() == &member; });
}

void UiLayout::SetSize(RectTransform& rt, int axis, float size) {
  // With equal anchors the anchor span is 0 and sizeDelta is the size itself, as the formula in
  // SizeIn shows.
  if (rt.anchorMin[axis] == rt.anchorMax[axis]) {
    rt.sizeDelta[axis] = size;
  } else {
    rt.SetSizeWithCurrentAnchors(axis, size);
  }
}

glm::vec2 UiLayout::SizeIn(const RectTransform& rt, const glm::vec2& parentSize) {
  // Anchors 0 and 1 in a parent 800 wide with a sizeDelta of -40 give 1 * 800 - 40 = 760.
  return (rt.anchorMax - rt.anchorMin) * parentSize + rt.sizeDelta;
}

}  // namespace engine
