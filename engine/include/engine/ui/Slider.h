// A slider: a value from 0 to 1 picked by pressing or dragging along its track, shown by a fill and
// a handle.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// The slider's own rectangle is the track: a press on it (or on a child without behaviour of its
/// own, such as the handle) jumps the value to the pointer, and dragging follows the pointer for as
/// long as the press lasts, wherever it goes; the value stays within 0..1. The fill and the handle
/// are laid out by anchors in their parents (usually the slider itself): the fill stretches from the
/// track's start to the value, the handle's centre sits on the value. Changes are not traced.
class Slider final : public SelectableOf<Slider> {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float value = 0;  ///< 0 at the track's start .. 1 at its end
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  /// Runs with the new value after each change by the pointer or SetValue, in the order added. A
  /// copy of the slider (Instantiate) starts with none.
  UiEventOf<float> onValueChanged;

  void Describe(Fields& f) override;
  void Awake() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;

  /// Sets the value, clamped to 0..1 (a value that is not a number is ignored); the listeners run
  /// when it changes.
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  /// The value a pointer position (window pixels) stands for on this track, or the current value
  /// when the track is scaled to nothing.
  float ValueAt(const glm::vec2& windowPixel) const;

 private:
  void UpdateVisuals();
};

}  // namespace engine
