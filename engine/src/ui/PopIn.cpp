#include "engine/ui/PopIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween PopIn(GameObject& object, Ease ease, float duration, const glm::vec3& fullScale) {
  Transform& transform = object.transform();
  Tweens::Kill(transform);
  transform.SetLocalScale(glm::vec3(0));
  object.SetActive(true);
  return Tweens::Scale(transform, fullScale, duration).SetEase(ease);
}

}  // namespace engine
