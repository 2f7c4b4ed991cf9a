// The main menu's logo: slides away when play starts instead of switching off at once.
#pragma once

#include "engine/core/Component.h"

namespace game {

/// Moves the anchored position of its own RectTransform.
class MainMenuLogo final : public engine::Behaviour<MainMenuLogo> {
 public:
  float hideSeconds = 0.5f;  ///< seconds of the slide out of view

  void Describe(engine::Fields& f) override;
  /// Pulls back a little, then flies to anchored y 0 in 0.5 s; then switches off and goes back to
  /// where it was, so the main menu finds it in place when shown again.
  void HideLogo();
  /// Nothing: the main menu's activation brings it back.
  void ShowLogo() {}
};

}  // namespace game
