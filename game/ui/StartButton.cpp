/*
 * Forwards the press to UIController::StartGame, which ignores it outside ReadyToPlay.
 */
#include "ui/StartButton.h"

#include "ui/UIController.h"

namespace game {

void StartButton::OnPointerDown(const engine::PointerEventData&) {
  if (UIController* ui = UIController::uiController()) ui->StartGame();
}

}  // namespace game
