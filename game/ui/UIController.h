// Shows and hides the screens of "Main": the main menu, the countdown and tutorial when play
// starts, the "go" text and live standings at the race start, and at the end of a stage the finish
// menu with exactly one result button, the finished table and the rate-us popup. Starts play on
// the first tap and answers the result buttons.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Fresh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
}

namespace game {

class PlayerTable;

class UIController final : public engine::Behaviour<UIController> {
 public:
  /// The registered controller of the running "Main", or nullptr.
  static UIController* uiController();

  std::vector<engine::Ref<engine::GameObject>> countdownMenuItems;
  std::vector<engine::Ref<engine::GameObject>> mainMenuItems;
  std::vector<engine::Ref<engine::GameObject>> finishMenuItems;
  std::vector<engine::Ref<engine::GameObject>> raceProgressIndicationItems;
  engine::Ref<engine::GameObject> playerTable;
  engine::Ref<engine::GameObject> finishedPlayerTable;
  engine::Ref<engine::GameObject> nextRaceButton;
  engine::Ref<engine::GameObject> nextTournamentButton;
  engine::Ref<engine::GameObject> retryButton;
  engine::Ref<engine::GameObject> retryButtonNoAd;
  engine::Ref<engine::GameObject> gdprButton;
  engine::Ref<engine::GameObject> goText;
  engine::Ref<engine::GameObject> holdToRaceText;
  engine::Ref<engine::GameObject> tutorial;
  engine::Ref<engine::GameObject> joystick;
  engine::Ref<engine::GameObject> rateUsPopUp;
  engine::Ref<engine::GameObject> closeRateUsButton;
  /// The flat one-shot the interface's sounds play on (an AudioSource that is not spatial, and a
  /// Sound component), and the clips it plays.
  engine::TemplateRef uiSound;
  std::shared_ptr<engine::AudioClip> clickSound;
  std::shared_ptr<engine::AudioClip> goSound;
  std::shared_ptr<engine::AudioClip> winSound;
  std::shared_ptr<engine::AudioClip> loseSound;

  float joystickPressDelay = 1.0f;  ///< real seconds from StartGame to the synthetic press on the joystick
  float tutorialFade = 0.3f;        ///< seconds of the tutorial's fade in and out
  float tutorialShown = 5.0f;       ///< real seconds the tutorial stays
  float goTextWait = 0.6f;          ///< seconds the "go" text stays before it fades
  float goTextFade = 0.25f;

  void Describe(engine::Fields& f) override;
  /// Registers, and listens to the race: the main menu and the progress when the stage is ready,
  /// play on a press of the joystick, the race screens at the race start, the finish menu (and the
  /// rate-us popup at its moment) when the stage ends.
  void Awake() override;
  void Start() override;
  void Update() override;

  void StartGame();
  void ShowMainMenu();
  void HideMainMenu();
  void ShowCountDownMenu();
  void HideCountDownMenu();
  void ShowTutorial();
  void HideTutorial();
  void ShowGoText();
  void ShowHoldToRaceText();
  void HideHoldToRaceText();
  void ShowPlayerTable();
  void HidePlayerTable();
  void ShowFinishedPlayerTable();
  void HideFinishedPlayerTable();
  void ShowRaceProgressIndicationMenu();
  void UpdateRaceProgressIndicationMenu();
  void HideRaceProgressIndicationMenu();
  void ShowFinishMenu(bool nextLevel);
  void HideFinishMenu();
  void HideAllMenus();
  void NextTrackButtonClicked();
  void NextTournamentButtonClicked();
  void OnWonStage();
  void RevokeZarvek();
  void ShowRateUs();
  void HideRateUs();

  /// The result button the finish menu shows (next race, next tournament, retry or retry without
  /// an advertisement), or nullptr before the finish menu. The autopilot presses it.
  engine::GameObject* ActiveResultButton() const;
  /// The first press on a result button of this finish menu takes the choice and returns true;
  /// every later press, and any press once a scene change is on its way, gets false. So a double
  /// tap, or taps on two buttons during the fade, change the scene, the roster and the stage once
  /// and ask for one advertisement.
  bool TakeResultChoice();
  /// A result has been chosen, or a scene change is on its way.
  bool resultTaken() const;
  /// Plays an interface clip flat (not from a place in the world) through "Master".
  void PlayInterfaceSound(const std::shared_ptr<engine::AudioClip>& clip);

 private:
  void ListenToTheRace();
  engine::Routine HideGoText(float waitTime);
  void StartPlay();
  void PressJoystick();
  struct Live {
    engine::RoutineHandle goTextRoutine;
    bool resultTaken = false;
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
