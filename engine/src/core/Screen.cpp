/*
 * Keeps one shared record of the view's size, scale and safe insets, together with the overlay
 * rectangles, which pile up until Clear.
 */
#include "engine/core/Screen.h"

#include "engine/core/Overlay.h"

namespace engine {

namespace {
struct View {
  int width = 540;
  int height = 960;
  float dpiScale = 1.0f;
  // Both insets read -1 until SetSafeInsets is called.
  float safeTop = -1;
  float safeBottom = -1;
  std::vector<OverlayRect> rects;
};
View& TheView() {
  static View view;
  return view;
}
}  // namespace

int Screen::width() { return TheView().width; }
int Screen::height() { return TheView().height; }
float Screen::dpiScale() { return TheView().dpiScale; }
void Screen::SetSize(int width, int height, float dpiScale) {
  TheView().width = width;
  TheView().height = height;
  TheView().dpiScale = dpiScale;
}
float Screen::safeInsetTop() { return TheView().safeTop; }
float Screen::safeInsetBottom() { return TheView().safeBottom; }
void Screen::SetSafeInsets(float topPoints, float bottomPoints) {
  TheView().safeTop = topPoints;
  TheView().safeBottom = bottomPoints;
}

void Overlay::FillRect(const glm::vec2& position, const glm::vec2& size, const glm::vec4& color) {
  TheView().rects.push_back({position, size, color});
}
// The size is read at the call: before any SetSize this adds a 540 by 960 rectangle, and a later
// resize does not stretch it.
void Overlay::FillScreen(const glm::vec4& color) {
  FillRect({0, 0}, {float(Screen::width()), float(Screen::height())}, color);
}
// Refers to the live list, so later FillRect and Clear calls show through it.
const std::vector<OverlayRect>& Overlay::Rects() { return TheView().rects; }
void Overlay::Clear() { TheView().rects.clear(); }

}  // namespace engine
