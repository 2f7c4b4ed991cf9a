// The on-screen floating joystick: a press anywhere on it places it under the finger, and the
// steering input is how far the finger moved since the previous drag event, in half-widths of its
// background, up to 1.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace engine {
class RectTransform;
}

namespace game {

/// Positions are window pixels from the top-left corner, as pointer events give them. The input
/// keeps its value between drag events and returns to zero only when the pointer goes up.
/// Besides the pointer, the arrow keys feed it drags through the racer's KeySteering (Space and
/// Return start play through the menus, like a tap).
class FloatingJoystick final : public engine::Behaviour<FloatingJoystick> {
 public:
  enum class AxisOptions { Both, Horizontal, Vertical };

  AxisOptions axisOptions = AxisOptions::Horizontal;
  /// Shown under the finger while pressed; its width sets the input scale.
  engine::Ref<engine::RectTransform> background;
  engine::Ref<engine::RectTransform> handle;

  void Describe(engine::Fields& f) override;
  void Start() override;
  /// Asks for play (PlayRequested) while the stage waits for it, then takes the press as the
  /// drag's reference.
  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnDrag(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;

  /// The input vector, each axis in [-1, 1], length at most 1.
  glm::vec2 input() const { return live_.input; }
  /// The steering input: the input's horizontal component.
  float Horizontal() const { return live_.input.x; }
  /// Feeds a drag of `pixels` horizontally, as the arrow keys do (same rule as a finger's drag).
  void FeedDrag(const glm::vec2& pixels);
  void Release();
  /// Half the background's width in window pixels: the drag that gives an input of 1.
  float HalfWidthPixels() const;

 private:
  void SetInputFromDrag(const glm::vec2& drag);
  void ShowBackground(bool shown);

  struct Live {
    glm::vec2 input{0};
    glm::vec2 center{0};
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
