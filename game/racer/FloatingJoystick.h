// The on-screen floating joystick: a press anywhere on it places it under the finger, and the
// steering input is how far the finger moved since the previous drag event, in half-widths of its
// background, up to 1.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

class FloatingJoystick final : public engine::Behaviour<FloatingJoystick> {
 public:
  enum class AxisOptions { Both, Horizontal, Vertical };

  AxisOptions axisOptions = AxisOptions::Horizontal;
  /// Shown under the finger while pressed; its width sets the input scale.
  engine::Ref<engine::RectTransform> background;
  engine::Ref<engine::RectTransform> handle;

  void Describe(engine::Fields& f) override;
  void Start() override;
  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnDrag(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;

  /// The input vector, each axis in [-1, 1], length at most 1.
  glm::vec2 input() const { return input_; }
  /// The steering input: the input's horizontal component.
  float Horizontal() const { return input_.x; }
  /// Feeds a drag of `pixels` horizontally, as the arrow keys do (same rule as a finger's drag).
  void FeedDrag(const glm::vec2& pixels);
  void Release();

 private:
  glm::vec2 input_{0};
  glm::vec2 center_{0};
};

}  // namespace game
