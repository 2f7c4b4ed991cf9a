// The promotion box a scene places: it plays a promoted game's video creative with its title and
// button text, and a tap on it reports the click and opens the game's store page.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
class VideoPlayer;
}  // namespace engine

namespace sdk {

/// Sits on an object with a VideoPlayer (whose target image lives inside `box`) and a Button. The
/// box stays hidden until the player has its first frame and shows one frame after that; a video
/// that cannot be played hides it again. The sound plays muted until the box is tapped.
class PlimvoBox final : public engine::Behaviour<PlimvoBox> {
 public:
  engine::Ref<engine::GameObject> box;  ///< the visible box, shown once its video is prepared
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> buttonText;
  /// Show as soon as a promotion is available (the main menu's box); off, only Show() shows it.
  bool showWhenAvailable = false;

  void Describe(engine::Fields& f) override;
  void Awake() override;
  void Update() override;
  /// A box whose object goes inactive (the main menu leaving for the race) stops and hides, so it
  /// plays the next promotion afresh when it comes back.
  void OnDisable() override;

  /// Plays the next promotion line; the box appears once its video is prepared.
  void Show();
  /// Stops the video and hides the box (the race hides the menu's box this way).
  void Hide();
  /// A tap on the box: sound on, then the click is reported (only while the box is shown).
  void Click();

 private:
  void SetUp();
  engine::Routine Reveal();

  struct Live {
    bool setUp = false;
    bool showing = false;
    engine::Ref<engine::VideoPlayer> player;
    engine::RoutineHandle reveal;
  };
  engine::Fresh<Live> live_;
};

}  // namespace sdk
