// The size of the view the game is drawn into, in pixels. Set by the window or the headless runner.
#pragma once

namespace engine {

class Screen {
 public:
  static int width();   ///< drawable width in pixels (540 by default)
  static int height();  ///< drawable height in pixels (960 by default)
  static float dpiScale();
  static void SetSize(int width, int height, float dpiScale = 1.0f);

  /// What the device itself says covers the top and bottom edges (a notch, a home bar), in points;
  /// negative (the default) when it says nothing and the interface guesses from the aspect. Set by
  /// the web build from the page's env(safe-area-inset-*).
  static float safeInsetTop();
  static float safeInsetBottom();
  static void SetSafeInsets(float topPoints, float bottomPoints);
};

}  // namespace engine
