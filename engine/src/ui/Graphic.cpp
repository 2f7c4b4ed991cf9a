/*
 * Combines a graphic's colour with its state tint and CanvasGroup's alpha, and describes the
 * fields that derived graphics share.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

glm::vec4 Graphic::EffectiveColor() const {
  glm::vec4 c = color * stateTint;
  c.a *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

void Graphic::Describe(Fields& f) { f("color", color)("raycastTarget", raycastTarget); }

}  // namespace engine
