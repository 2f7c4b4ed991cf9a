/*
 * Answers questions about the player's progress by looking up the race singletons afresh on each
 * call, so nothing is cached and a missing singleton gives a default instead of a crash.
 */
#include "ui/StageInfo.h"

#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "engine/core/GameObject.h"
#include "level/LevelGenerator.h"
#include "racer/PlayerControls.h"

namespace game {

int StageInfo::Stage() {
  const GlobalParams* roster = GlobalParams::globalParams();
  return roster ? roster->currentStage : 0;
}

int StageInfo::Level() {
  const MainController* controller = MainController::mainController();
  return controller ? controller->currentLevel : 0;
}

int StageInfo::StageCount() {
  const LevelGenerator* generator = LevelGenerator::levelGenerator();
  return generator ? int(generator->GetCurrentLevelTracks().size()) : 0;
}

// The stage is lost only when the racer in last place has PlayerControls and is not a bot. No
// controller, no last racer or no PlayerControls on it all count as won.
bool StageInfo::Won() {
  const MainController* controller = MainController::mainController();
  const engine::GameObject* last = controller ? controller->GetLastPlayer() : nullptr;
  const PlayerControls* controls = last ? last->GetComponent<PlayerControls>() : nullptr;
  return !controls || controls->isBot;
}

bool StageInfo::IsRateUsMoment() {
  const MainController* controller = MainController::mainController();
  return controller && Stage() == controller->rateUsAfterStage &&
         controller->currentLevel == controller->rateUsAfterLevel;
}

}  // namespace game
