// Insets of a rectangle's four sides, in canvas units (a layout group's padding).
#pragma once

namespace engine {

class Fields;

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;

  /// The same inset on every side.
  static RectOffset All(float inset) { return {inset, inset, inset, inset}; }
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  void Describe(Fields& f);
};

}  // namespace engine
