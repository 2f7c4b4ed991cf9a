/*
 * Counts with a chain of short routines: Begin sets the first number, and each DecreaseValue waits
 * one step, then either starts its successor and lowers the number or starts the race. Update
 * copies the current number into the text, so the counting code does not touch the widget.
 */
#include "ui/CountDown.h"

#include <string>

#include "core/MainController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PopIn.h"
#include "engine/ui/Text.h"
#include "ui/GameSettings.h"
#include "ui/UIController.h"

namespace game {

void CountDown::Describe(engine::Fields& f) {
  f("startFrom", startFrom)("step", step)("beepSound", beepSound);
  f("showDelay", showDelay)("popIn", popIn);
}

void CountDown::Update() {
  if (auto* text = GetComponent<engine::Text>()) text->text = std::to_string(live_.value);
}

void CountDown::ShowCountDown() {
  engine::Tweens::DelayedCall(*this, showDelay, [this] {
    engine::PopIn(gameObject(), engine::Ease::OutBack, GameSettings::PopInDuration(popIn));
    Begin();
  }).SetRealTime();
}

void CountDown::StartCountDown() { Begin(); }

void CountDown::Begin() {
  live_.value = startFrom;
  live_.count = StartRoutine(DecreaseValue(step));
  Announce();
}

engine::Routine CountDown::DecreaseValue(float waitTime) {
  co_await engine::Seconds(waitTime);
  // With startFrom 3 and step 1, the numbers 3, 2 and 1 appear at 0, 1 and 2 seconds and the race
  // starts at 3. A startFrom below 2 is announced once and the race follows after one step.
  if (live_.value >= 2) {
    live_.count = StartRoutine(DecreaseValue(step));
    live_.value -= 1;
    Announce();
    co_return;
  }
  if (MainController* controller = MainController::mainController()) controller->StartRace();
}

void CountDown::Announce() {
  engine::trace::Write("countdown", {{"value", live_.value}});
  if (UIController* ui = UIController::uiController()) ui->PlayInterfaceSound(beepSound);
}

}  // namespace game
