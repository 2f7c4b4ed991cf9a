/*
 * Tweens the object's anchored y to 0, then switches the object off and puts it back at its
 * starting place.
 */
#include "ui/MainMenuLogo.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/Fade.h"

namespace game {

void MainMenuLogo::Describe(engine::Fields& f) { f("hideSeconds", hideSeconds); }

void MainMenuLogo::HideLogo() {
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) {
    gameObject().SetActive(false);
    return;
  }
  // An interface object's place is its anchored position; that is what comes back afterwards.
  const glm::vec2 home = rect->anchoredPosition;
  // The completion runs later, when the rect may be gone, so it keeps a Ref it can test.
  engine::Ref<engine::RectTransform> ref(rect);
  Fade::Value(
      *rect, [](engine::RectTransform& r) -> float& { return r.anchoredPosition.y; }, 0, hideSeconds)
      .SetEase(engine::Ease::InBack)
      .OnComplete([ref, home] {
        if (!ref) return;
        // Off before the move home, so the jump back is not seen.
        ref->gameObject().SetActive(false);
        ref->anchoredPosition = home;
      });
}

}  // namespace game
