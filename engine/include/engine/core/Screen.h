// The size of the view the game is drawn into, in pixels. Set by the window or the headless runner.
#pragma once

namespace engine {

class Screen {
 public:
  static int width();   ///< drawable width in pixels (540 by default)
  static int height();  ///< drawable height in pixels (960 by default)
  static float dpiScale();
  static void SetSize(int width, int height, float dpiScale = 1.0f);
};

}  // namespace engine
