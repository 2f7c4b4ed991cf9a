// Placeholder behaviour: the fields are final; the screens are filled in with the interface.
#include "ui/UIController.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Singleton.h"

namespace game {

UIController* UIController::uiController() { return engine::Singleton<UIController>::Get(); }

void UIController::Describe(engine::Fields& f) {
  f("countdownMenuItems", countdownMenuItems)("mainMenuItems", mainMenuItems)("finishMenuItems", finishMenuItems);
  f("raceProgressIndicationItems", raceProgressIndicationItems)("playerTable", playerTable);
  f("finishedPlayerTable", finishedPlayerTable)("nextRaceButton", nextRaceButton)("nextTournamentButton", nextTournamentButton);
  f("retryButton", retryButton)("retryButtonNoAd", retryButtonNoAd)("gdprButton", gdprButton)("goText", goText);
  f("holdToRaceText", holdToRaceText)("tutorial", tutorial)("joystick", joystick)("rateUsPopUp", rateUsPopUp);
  f("closeRateUsButton", closeRateUsButton);
}

void UIController::Awake() { engine::Singleton<UIController>::Claim(*this); }
void UIController::Start() {}
void UIController::Update() {}
void UIController::StartGame() {}
void UIController::ShowMainMenu() {}
void UIController::HideMainMenu() {}
void UIController::ShowCountDownMenu() {}
void UIController::HideCountDownMenu() {}
void UIController::ShowTutorial() {}
void UIController::HideTutorial() {}
void UIController::ShowGoText() {}
void UIController::ShowHoldToRaceText() {}
void UIController::HideHoldToRaceText() {}
void UIController::ShowPlayerTable() {}
void UIController::HidePlayerTable() {}
void UIController::ShowFinishedPlayerTable() {}
void UIController::HideFinishedPlayerTable() {}
void UIController::ShowRaceProgressIndicationMenu() {}
void UIController::UpdateRaceProgressIndicationMenu() {}
void UIController::HideRaceProgressIndicationMenu() {}
void UIController::ShowFinishMenu(bool) {}
void UIController::HideFinishMenu() {}
void UIController::HideAllMenus() {}
void UIController::NextTrackButtonClicked() {}
void UIController::NextTournamentButtonClicked() {}
void UIController::OnWonStage() {}
void UIController::RevokeZarvek() {}
void UIController::ShowRateUs() {}
void UIController::HideRateUs() {}
engine::Routine UIController::HideGoText(float) { co_return; }

}  // namespace game
