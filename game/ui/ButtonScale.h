// Shrinks a button's visual while it is held down.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace game {

/// On an object with a Button.
class ButtonScale final : public engine::Behaviour<ButtonScale> {
 public:
  /// The object scaled; the component's own object when unset.
  engine::Ref<engine::GameObject> content_sprite;
  /// Factor on the scale recorded at the press, while held.
  float scaleTo = 0.9f;

  void Describe(engine::Fields& f) override;
  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;

  engine::GameObject& getContentSprite() const;

 private:
  struct Live {
    glm::vec3 start_scale{0};
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
