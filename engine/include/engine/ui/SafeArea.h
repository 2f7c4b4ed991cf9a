// Keeps an interface rectangle clear of what covers the screen's edges: a banner strip, a notch, a
// home bar.
#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Stretches its object's rectangle over the parent less `top` and `bottom` window points, and on
/// a screen taller than `tallAspect` (height over width: phones with a notch and a home bar) less
/// `tallTop` and `tallBottom` more, unless the device reports its own insets (Screen::safeInsetTop),
/// which then take their place. Points, not canvas units: what covers an edge (a 54-point
/// banner, a status bar) keeps its size in points whatever the canvas scale, so the same inset
/// holds in a portrait phone and a landscape window. Applied by the layout pass (UiLayout), before
/// fitters and groups.
class SafeArea final : public Behaviour<SafeArea> {
 public:
  float top = 0;            ///< window points kept clear at the top
  float bottom = 0;         ///< window points kept clear at the bottom
  float tallAspect = 2.0f;  ///< height / width above which a screen counts as tall
  float tallTop = 0;        ///< extra points at the top of a tall screen
  float tallBottom = 0;     ///< extra points at the bottom of a tall screen

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Fields& f) override;

  /// Sets the rectangle for the current screen.
  void Apply();
};

}  // namespace engine
