// Desktop and phone conventions around the race: Escape (or the pause button) brings up a small
// pause panel that freezes game time; Escape closes an open popup or panel first and quits only
// from the bare main menu; losing the focus suspends the game and mutes it until the focus comes
// back. None of it touches the game state.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace engine {
class Text;
}

namespace game {

class SettingsPanel;

class PauseMenu final : public engine::Behaviour<PauseMenu> {
 public:
  /// The pause panel (inactive until paused).
  engine::Ref<engine::GameObject> panel;
  /// The on-screen pause button, shown while a race is on and no result is on screen.
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::GameObject> resumeButton;
  engine::Ref<engine::GameObject> soundButton;
  engine::Ref<engine::GameObject> quitButton;
  /// The sound button's label: "SOUND ON" or "SOUND OFF".
  engine::Ref<engine::Text> soundText;
  /// Escape closes it first when it is open.
  engine::Ref<SettingsPanel> settings;

  /// The pause menu of the running "Main", or nullptr.
  static PauseMenu* Current();
  /// True while the pause panel or the settings panel is up: the start of play waits.
  static bool AnyPanelOpen();

  float popIn = 0.3f;  ///< seconds of the panel's pop-in (real time)

  void Describe(engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Pause();
  void Resume();
  bool paused() const;
  void ToggleSound();

 private:
  /// Escape, in this order: an open consent popup keeps it (the popup answers it), the rate-us
  /// popup closes, the settings panel closes, a pause ends, the bare main menu quits, a race pauses.
  void AnswerEscape(bool inMenu);
  void RefreshSoundText();
};

}  // namespace game
