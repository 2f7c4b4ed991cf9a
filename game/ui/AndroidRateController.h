// The rate-us popup: opens with the panel and then the stars growing in, lets the player choose
// one to five stars, and sends four or five to the game's page in the app store.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace engine {
class Button;
class Transform;
class Tween;
}  // namespace engine

namespace game {

/// On the popup's root object, which the menu activates before calling animate.
class AndroidRateController final : public engine::Behaviour<AndroidRateController> {
 public:
  /// The tween id shared by the stars' pop-ins, so a new opening stops an earlier one's.
  static constexpr int kStarTweenId = 2226677;
  /// Choices of this many stars or more go to the store page.
  static constexpr int kStoreStars = 4;

  /// The panel that grows in.
  engine::Ref<engine::GameObject> popup;
  engine::Ref<engine::Button> rateButton;
  /// Invisible (scale 0) until the close delay has passed.
  engine::Ref<engine::Button> closeButton;
  /// The index of the star chosen last.
  int selectedStars = 0;
  /// The star buttons in display order, each with a StarScript.
  std::vector<engine::Ref<engine::GameObject>> stars;

  float growSeconds = 0.5f;       ///< seconds of the popup's and the close button's growth
  float elasticAmplitude = 1.0f;  ///< the growth's springy overshoot
  float elasticPeriod = 0.65f;
  float panelScale = 1.2f;       ///< the panel's full size
  float starScale = 0.9f;        ///< a star's size once pressed
  float starStagger = 0.05f;     ///< seconds between the stars' animations
  float closeAfterStore = 0.5f;  ///< seconds from a store rating to the close (game time)

  void Describe(engine::Fields& f) override;
  void Start() override;
  /// Leaves no tween of the popup behind once it is closed.
  void OnDisable() override;

  /// Opens the popup: resets it, grows it in, wires the stars and tells the publisher SDK.
  void animate();
  /// Chooses the star of `button`; with `animate` false only the choice is remembered.
  void pressedStar(engine::Button& button, bool animate);
  /// The rate button's click.
  void didSelectAndroidRateRate();

  /// "market://details?id=" and the application's identifier.
  static std::string StoreLink();

 private:
  /// Grows `transform` to `to` (springy unless motion is reduced).
  engine::Tween Grow(engine::Transform& transform, float to) const;
};

}  // namespace game
