// Shows and hides the screens of "Main": the main menu, the countdown and tutorial when play
// starts, the "go" text and live standings at the race start, and at the end of a stage the finish
// menu with exactly one result button, the finished table and the rate-us popup. Starts play on
// the first tap and answers the result buttons.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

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

  void Describe(engine::Fields& f) override;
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

 private:
  engine::Routine HideGoText(float waitTime);
  engine::RoutineHandle goTextRoutine_;
};

}  // namespace game
