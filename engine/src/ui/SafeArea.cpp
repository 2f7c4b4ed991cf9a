#include "engine/ui/SafeArea.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
// Window pixels per canvas unit of the root canvas above the object (1 without one).
float CanvasScaleAbove(const GameObject& object) {
  const Canvas* root = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (const auto* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
  return root ? root->ScaleFactor(Screen::width(), Screen::height()) : 1.0f;
}
}  // namespace

void SafeArea::OnEnable() { UiLayout::Enrol(*this); }

void SafeArea::OnDisable() { UiLayout::Leave(*this); }

void SafeArea::Describe(Fields& f) {
  f("top", top)("bottom", bottom)("tallAspect", tallAspect)("tallTop", tallTop)("tallBottom", tallBottom);
}

void SafeArea::Apply() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  const bool tall = Screen::width() > 0 && float(Screen::height()) > tallAspect * float(Screen::width());
  const float unitsPerPoint = Screen::dpiScale() / CanvasScaleAbove(gameObject());
  // A device that reports its insets is believed; otherwise a tall screen is taken to have a notch.
  const float notch = Screen::safeInsetTop() >= 0 ? Screen::safeInsetTop() : (tall ? tallTop : 0);
  const float homeBar = Screen::safeInsetBottom() >= 0 ? Screen::safeInsetBottom() : (tall ? tallBottom : 0);
  const float below = (bottom + homeBar) * unitsPerPoint;
  const float above = (top + notch) * unitsPerPoint;
  rt->anchorMin = glm::vec2(0);
  rt->anchorMax = glm::vec2(1);
  rt->pivot = glm::vec2(0.5f);
  rt->sizeDelta = glm::vec2(0, -(below + above));
  rt->anchoredPosition = glm::vec2(0, (below - above) * 0.5f);
}

}  // namespace engine
