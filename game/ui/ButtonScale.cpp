/*
 * Scales the visual on press and puts back the recorded scale on release, relying on the press
 * coming first.
 */
#include "ui/ButtonScale.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace game {

void ButtonScale::Describe(engine::Fields& f) { f("content_sprite", content_sprite)("scaleTo", scaleTo); }

engine::GameObject& ButtonScale::getContentSprite() const {
  engine::GameObject* content = content_sprite.Get();
  return content ? *content : gameObject();
}

void ButtonScale::OnPointerDown(const engine::PointerEventData&) {
  engine::Transform& visual = getContentSprite().transform();
  // Recorded even for a disabled button, because the release restores it without checking the
  // button; otherwise it would apply an outdated scale or the initial zero.
  live_.start_scale = visual.localScale();
  const auto* button = GetComponent<engine::Button>();
  if (button && button->enabled() && button->interactable) visual.SetLocalScale(live_.start_scale * scaleTo);
}

void ButtonScale::OnPointerUp(const engine::PointerEventData&) {
  getContentSprite().transform().SetLocalScale(live_.start_scale);
}

}  // namespace game
