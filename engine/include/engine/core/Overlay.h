// Immediate-mode overlay drawing: components record shapes in OnOverlay; the renderer draws them
// after the UI, in the order recorded. Recorded shapes live for one frame.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct OverlayRect {
  glm::vec2 position;  ///< top-left corner, screen pixels from the top-left of the view
  glm::vec2 size;      ///< pixels
  glm::vec4 color;     ///< straight (not premultiplied) RGBA in [0, 1]; alpha is the opacity
};

class Overlay {
 public:
  /// Fills a rectangle this frame. Call from OnOverlay.
  static void FillRect(const glm::vec2& position, const glm::vec2& size, const glm::vec4& color);
  /// Fills the whole view.
  static void FillScreen(const glm::vec4& color);
  /// This frame's shapes, for the renderer.
  static const std::vector<OverlayRect>& Rects();
  static void Clear();
};

}  // namespace engine
