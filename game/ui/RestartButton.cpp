/*
 * Grows in the two buttons on each enable and turns their clicks into a stage replay or a level
 * restart. A retry click requests a rewarded advertisement: an earned reward replays the stage,
 * while a request that shows nothing falls through to RestartLevel. Either outcome must first
 * obtain the result choice from UIController.
 */
#include "ui/RestartButton.h"

#include "boot/ZarvekApp.h"
#include "boot/ZarvekConfigAccess.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"
#include "ui/GameSettings.h"
#include "ui/UIController.h"
#include "ui/UiCalls.h"

namespace game {

namespace {

// Without a UIController nothing competes for the choice, so it is granted.
bool TakeResultChoice() {
  UIController* ui = UIController::uiController();
  return !ui || ui->TakeResultChoice();
}

bool ResultTaken() {
  const UIController* ui = UIController::uiController();
  return ui && ui->resultTaken();
}
}  // namespace

void RestartButton::Describe(engine::Fields& f) {
  f("noThanks", noThanks)("btnText", btnText);
  f("retryDelay", retryDelay)("growSeconds", growSeconds);
  f("elasticAmplitude", elasticAmplitude)("elasticPeriod", elasticPeriod);
}

void RestartButton::OnEnable() {
  const int noThanksDelay = boot::ZarvekConfigAccess::GetLevelRetryNoThanksDelay();
  ShowButton(transform(), retryDelay);
  if (noThanks) ShowButton(noThanks->transform(), float(noThanksDelay));
}

void RestartButton::Start() {
  if (auto* button = GetComponent<engine::Button>()) OnClick(*button, *this, [this] { RestartClicked(); });
  if (noThanks) OnClick(*noThanks, *this, [this] { RestartLevel(); });
}

void RestartButton::ShowButton(engine::Transform& tr, float delay) {
  // A growth left from an earlier enable would otherwise drive the same scale as the new one.
  engine::Tweens::Kill(tr);
  // Zero at once, so the button stays unseen through the delay.
  tr.SetLocalScale(glm::vec3(0));
  const bool reduced = GameSettings::ReducedMotion();
  engine::Tween grow =
      engine::Tweens::Scale(tr, 1.0f, GameSettings::PopInDuration(growSeconds)).SetDelay(delay);
  // Reduced motion goes without the springy ease.
  if (!reduced) grow.SetEase(engine::Ease::OutElastic, elasticAmplitude, elasticPeriod);
}

void RestartButton::RestartClicked() {
  // One advertisement at a time, and none once the player has chosen to leave.
  if (live_.waitingForReward || ResultTaken()) return;
  const bool shown = RequestRewarded(boot::ZarvekApp::AD_VIDEO_RETRY, *this, [this](bool rewarded) {
    // Cleared whatever the outcome, or an unrewarded advertisement would block later retry clicks.
    live_.waitingForReward = false;
    if (!rewarded) return;  // the offer stays: the player can ask again or say no thanks
    // Asked only now, so an unrewarded advertisement does not use up the choice.
    if (!TakeResultChoice()) return;
    if (LevelGenerator* generator = LevelGenerator::levelGenerator()) generator->RestartStage();
  });
  if (shown) {
    live_.waitingForReward = true;
    return;
  }
  RestartLevel();
}

void RestartButton::RestartLevel() {
  if (!TakeResultChoice()) return;
  if (LevelGenerator* generator = LevelGenerator::levelGenerator()) generator->RestartLevel();
}

}  // namespace game
