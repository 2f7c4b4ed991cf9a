/*
 * Drives the screens of a race from two sides: race events, which Awake subscribes to, and the
 * player's taps, keys and button presses. Play begins in StartPlay, which moves the game state
 * from ReadyToPlay to Playing and swaps the main menu for the countdown and tutorial; RaceStarting
 * then brings up the live table, and StageEnded the finish menu. From there the result buttons
 * handled here pass through TakeResultChoice, which lets one press through before the stage or
 * level changes. Scene references may be unset: the helpers skip a null object.
 */
#include "ui/UIController.h"

#include "audio/OneShotSound.h"
#include "boot/ZarvekApp.h"
#include "camera/CameraFollow.h"
#include "core/MainController.h"
#include "core/RaceEvents.h"
#include "core/Var.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Singleton.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"
#include "sdk/Zarvek.h"
#include "ui/AndroidRateController.h"
#include "ui/CountDown.h"
#include "ui/Fade.h"
#include "ui/FinishTable.h"
#include "ui/MainMenuLogo.h"
#include "ui/PauseMenu.h"
#include "ui/PlayerTable.h"
#include "ui/RaceCount.h"
#include "ui/RaceProgressBar.h"
#include "ui/RoundIndication.h"
#include "ui/StageInfo.h"
#include "ui/UiCalls.h"

namespace game {

namespace {

// Null both for an unset reference and for an object without a T, so callers need a single test.
template <typename T>
T* ComponentOn(const engine::Ref<engine::GameObject>& item) {
  engine::GameObject* object = item.Get();
  return object ? object->GetComponent<T>() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& item, bool active) {
  if (engine::GameObject* object = item.Get()) object->SetActive(active);
}

// Tweens the CanvasGroup alpha of `object` from where it is to `to` in game time.
engine::Tween FadeGroup(engine::GameObject& object, float to, float duration) {
  auto* group = object.GetComponent<engine::CanvasGroup>();
  // Without a CanvasGroup an empty delayed call of the same length is returned, so a caller's
  // OnComplete still runs on time. HideTutorial relies on that to switch the overlay off.
  if (!group) return engine::Tweens::DelayedCall(object, duration, [] {});
  return Fade::Group(*group, to, duration);
}

}  // namespace

UIController* UIController::uiController() { return engine::Singleton<UIController>::Get(); }

void UIController::Describe(engine::Fields& f) {
  f("countdownMenuItems", countdownMenuItems)("mainMenuItems", mainMenuItems)("finishMenuItems",
                                                                              finishMenuItems);
  f("raceProgressIndicationItems", raceProgressIndicationItems)("playerTable", playerTable);
  f("finishedPlayerTable", finishedPlayerTable)("nextRaceButton", nextRaceButton)("nextTournamentButton",
                                                                                  nextTournamentButton);
  f("retryButton", retryButton)("retryButtonNoAd", retryButtonNoAd)("gdprButton", gdprButton)("goText",
                                                                                              goText);
  f("holdToRaceText", holdToRaceText)("tutorial", tutorial)("joystick", joystick)("rateUsPopUp", rateUsPopUp);
  f("closeRateUsButton", closeRateUsButton);
  f("uiSound", uiSound)("clickSound", clickSound)("goSound", goSound)("winSound", winSound)("loseSound",
                                                                                            loseSound);
  f("joystickPressDelay", joystickPressDelay)("tutorialFade", tutorialFade)("tutorialShown", tutorialShown)(
      "goTextWait", goTextWait)("goTextFade", goTextFade);
}

void UIController::Awake() {
  // An instance that fails to claim the singleton subscribes to nothing; otherwise each race event
  // would be handled twice. Start makes the matching check before it hooks the buttons.
  if (!engine::Singleton<UIController>::Claim(*this)) return;
  ListenToTheRace();
}

void UIController::ListenToTheRace() {
  RaceEvents::Listen<StageReady>(*this, [this](const StageReady&) {
    ShowMainMenu();
    ShowRaceProgressIndicationMenu();
    UpdateRaceProgressIndicationMenu();
  });
  RaceEvents::Listen<PlayRequested>(*this, [this](const PlayRequested&) { StartGame(); });
  RaceEvents::Listen<RaceStarting>(*this, [this](const RaceStarting&) {
    HideCountDownMenu();
    ShowPlayerTable();
    ShowGoText();
    HideHoldToRaceText();
  });
  // The live table and progress go away before the finish screens appear. The popup comes last,
  // and only when the event carries rateUsMoment.
  RaceEvents::Listen<StageEnded>(*this, [this](const StageEnded& ended) {
    HidePlayerTable();
    HideRaceProgressIndicationMenu();
    ShowFinishedPlayerTable();
    ShowFinishMenu(ended.lastStage);
    if (ended.rateUsMoment) ShowRateUs();
  });
}

void UIController::Start() {
  if (uiController() != this) return;
  // In this order; the scene's own listeners on these buttons stay.
  OnClick(nextRaceButton.Get(), *this, [this] { NextTrackButtonClicked(); });
  OnClick(nextTournamentButton.Get(), *this, [this] { NextTournamentButtonClicked(); });
  OnClick(gdprButton.Get(), *this, [this] { RevokeZarvek(); });
  OnClick(retryButtonNoAd.Get(), *this, [this] {
    // Takes the choice before anything else, so a second press cannot restart the level again.
    if (!TakeResultChoice()) return;
    if (LevelGenerator* generator = LevelGenerator::levelGenerator()) generator->RestartLevel();
  });
  OnClick(closeRateUsButton.Get(), *this, [this] { HideRateUs(); });
}

// Polls for the first tap or key, and only while the stage is ReadyToPlay; once StartPlay has
// changed the state, later frames leave at the first test.
void UIController::Update() {
  MainController* controller = MainController::mainController();
  if (!controller || controller->currentGameState != GameStates::ReadyToPlay) return;
  // A panel over the menu (settings, pause) takes the keys and the presses.
  if (PauseMenu::AnyPanelOpen()) return;
  // A tap outside the interface. The start button and the joystick start play themselves.
  const bool tap = !engine::IsPointerOverUi() && engine::Input::GetMouseButtonDown(0);
  // Space or Enter on a keyboard, as a tap.
  const bool key =
      engine::Input::GetKeyDown(engine::Key::Space) || engine::Input::GetKeyDown(engine::Key::Return);
  if (tap || key) StartPlay();
}

// Reached from Update and from StartGame, possibly in the same frame. The state is changed before
// any screen is touched, so the second call finds Playing and returns.
void UIController::StartPlay() {
  MainController* controller = MainController::mainController();
  if (!controller || controller->currentGameState != GameStates::ReadyToPlay) return;
  controller->currentGameState = GameStates::Playing;
  engine::trace::Write("state", {{"state", "Playing"}});
  HideMainMenu();
  ShowCountDownMenu();
  ShowTutorial();
  if (CameraFollow* camera = CameraFollow::Main()) camera->DecreaseFieldOfView();
}

// Repeats the state test of StartPlay, which does not report whether it did anything. Without it a
// late PlayRequested would still schedule another press on the joystick.
void UIController::StartGame() {
  MainController* controller = MainController::mainController();
  if (!controller || controller->currentGameState != GameStates::ReadyToPlay) return;
  StartPlay();
  // Real time keeps the delay independent of the game's time scale.
  engine::Tweens::DelayedCall(*this, joystickPressDelay, [this] { PressJoystick(); }).SetRealTime();
}

void UIController::PressJoystick() {
  engine::GameObject* object = joystick.Get();
  if (!object) return;
  // A press with every field at its default, as a fresh pointer event of the event system is.
  const engine::PointerEventData press{};
  // Hands the press to every enabled component on the joystick object, not just to one known type,
  // so this class need not know which of them reacts.
  for (const auto& component : object->components())
    if (component->isActiveAndEnabled()) component->OnPointerDown(press);
}

void UIController::ShowMainMenu() {
  for (const auto& item : mainMenuItems) SetActive(item, true);
  TraceMenu("main", true);
}

void UIController::HideMainMenu() {
  for (const auto& item : mainMenuItems) {
    // A logo is told to hide itself and is not deactivated here, which leaves the way it
    // disappears to MainMenuLogo.
    if (auto* logo = ComponentOn<MainMenuLogo>(item))
      logo->HideLogo();
    else
      SetActive(item, false);
  }
  TraceMenu("main", false);
}

// Items with neither a CountDown nor a RoundIndication are left as they are; an item with both
// gets both calls.
void UIController::ShowCountDownMenu() {
  for (const auto& item : countdownMenuItems) {
    if (auto* countDown = ComponentOn<CountDown>(item)) countDown->ShowCountDown();
    if (auto* indication = ComponentOn<RoundIndication>(item)) indication->ShowIndication();
  }
  TraceMenu("countdown", true);
}

void UIController::HideCountDownMenu() {
  for (const auto& item : countdownMenuItems) {
    // RoundIndication hides itself; every other item, including one with only a CountDown, is
    // switched off at once.
    if (auto* indication = ComponentOn<RoundIndication>(item))
      indication->HideIndication();
    else
      SetActive(item, false);
  }
  TraceMenu("countdown", false);
}

void UIController::ShowTutorial() {
  engine::GameObject* overlay = tutorial.Get();
  if (!overlay) return;
  overlay->SetActive(true);
  FadeGroup(*overlay, 1, tutorialFade);
  // The wait starts together with the fade-in, not after it. With the defaults and normal game
  // speed the overlay is opaque at 0.3 s, starts to fade at 5 s and is switched off at about 5.3
  // s.
  engine::Tweens::DelayedCall(*this, tutorialShown, [this] { HideTutorial(); }).SetRealTime();
  TraceMenu("tutorial", true);
}

void UIController::HideTutorial() {
  engine::GameObject* overlay = tutorial.Get();
  if (!overlay) return;
  // The completion handler runs later, when the overlay may already be gone, so it captures a Ref
  // it can test and not the raw pointer.
  engine::Ref<engine::GameObject> ref(overlay);
  FadeGroup(*overlay, 0, tutorialFade).OnComplete([ref] {
    if (ref) ref->SetActive(false);
  });
  TraceMenu("tutorial", false);
}

void UIController::ShowGoText() {
  SetActive(goText, true);
  // Stops a wait left from an earlier call, which would otherwise fade the new text too early.
  StopRoutine(live_.goTextRoutine);
  live_.goTextRoutine = StartRoutine(HideGoText(goTextWait));
  PlayInterfaceSound(goSound);
  TraceMenu("go", true);
}

// Runs as a coroutine: it sleeps, then starts the alpha fade without waiting for it. With the
// defaults the text is invisible after about 0.85 s, though its object stays active.
engine::Routine UIController::HideGoText(float waitTime) {
  co_await engine::Seconds(waitTime);
  auto* text = ComponentOn<engine::Text>(goText);
  if (!text) co_return;
  Fade::TextAlpha(*text, 0, goTextFade);
  TraceMenu("go", false);
}

void UIController::ShowHoldToRaceText() { SetActive(holdToRaceText, true); }
void UIController::HideHoldToRaceText() { SetActive(holdToRaceText, false); }

void UIController::ShowPlayerTable() {
  SetActive(playerTable, true);
  if (auto* table = ComponentOn<PlayerTable>(playerTable)) table->StartUpdateRoutine();
  TraceMenu("player_table", true);
}

void UIController::HidePlayerTable() {
  // The update routine is stopped while the table is still active, and only then is the object
  // switched off.
  if (auto* table = ComponentOn<PlayerTable>(playerTable)) table->StopUpdateRoutine();
  SetActive(playerTable, false);
  TraceMenu("player_table", false);
}

void UIController::ShowFinishedPlayerTable() {
  SetActive(finishedPlayerTable, true);
  if (auto* table = ComponentOn<PlayerTable>(finishedPlayerTable)) table->StartUpdateRoutine();
  TraceMenu("finished_table", true);
}

void UIController::HideFinishedPlayerTable() {
  if (auto* table = ComponentOn<PlayerTable>(finishedPlayerTable)) table->StopUpdateRoutine();
  SetActive(finishedPlayerTable, false);
  TraceMenu("finished_table", false);
}

// Activates each item before its RaceCount is refreshed; the bars are painted separately by
// UpdateRaceProgressIndicationMenu, which the StageReady handler calls next.
void UIController::ShowRaceProgressIndicationMenu() {
  for (const auto& item : raceProgressIndicationItems) {
    SetActive(item, true);
    if (auto* count = ComponentOn<RaceCount>(item)) count->UpdateText();
  }
  TraceMenu("progress", true);
}

void UIController::UpdateRaceProgressIndicationMenu() {
  for (const auto& item : raceProgressIndicationItems)
    if (auto* bar = ComponentOn<RaceProgressBar>(item)) bar->UpdatePoints();
}

void UIController::HideRaceProgressIndicationMenu() {
  for (const auto& item : raceProgressIndicationItems) SetActive(item, false);
  TraceMenu("progress", false);
}

// Picks one result button, and a loss outranks nextLevel: losing the last stage still offers a
// retry. On a loss the first stage (Stage() of 0) shows retryButtonNoAd and later ones
// retryButton. After a win, nextLevel decides between the next tournament and the next race.
void UIController::ShowFinishMenu(bool nextLevel) {
  const bool lost = !StageInfo::Won();
  const bool firstStage = StageInfo::Stage() < 1;
  // StageInfo counts from 0 and the tracking calls get numbers from 1: stage 0 of level 2 is
  // reported as stage 1, level 3.
  const int stage = StageInfo::Stage() + 1;
  const int level = StageInfo::Level() + 1;
  std::string shown;
  if (lost) {
    shown = firstStage ? "retryButtonNoAd" : "retryButton";
    SetActive(firstStage ? retryButtonNoAd : retryButton, true);
    RequestInterstitial(boot::ZarvekApp::AD_INTERSTITIAL_LEVEL_FAILED);
    sdk::Zarvek::trackStageFailed(stage, level);
  } else if (nextLevel) {
    shown = "nextTournamentButton";
    SetActive(nextTournamentButton, true);
    sdk::Zarvek::trackStageCompleted(stage, level);
    // The finish menu keeps no score; the level's number stands in for it.
    sdk::Zarvek::trackLevelCompleted(level, level);
  } else {
    shown = "nextRaceButton";
    SetActive(nextRaceButton, true);
    sdk::Zarvek::trackStageCompleted(stage, level);
  }
  for (const auto& item : finishMenuItems) {
    SetActive(item, true);
    if (auto* table = ComponentOn<FinishTable>(item)) table->UpdateFinishTable();
  }
  PlayInterfaceSound(lost ? loseSound : winSound);
  engine::trace::Write("menu", {{"name", "finish"}, {"shown", true}, {"won", !lost}, {"button", shown}});
}

// Switches off all four result buttons, since it does not know which one ShowFinishMenu chose.
void UIController::HideFinishMenu() {
  for (const auto& item : finishMenuItems) SetActive(item, false);
  SetActive(nextTournamentButton, false);
  SetActive(nextRaceButton, false);
  SetActive(retryButton, false);
  SetActive(retryButtonNoAd, false);
  TraceMenu("finish", false);
}

// Covers the finish menu and the finished table; the rate-us popup and the progress items keep
// their state.
void UIController::HideAllMenus() {
  HideFinishMenu();
  HideFinishedPlayerTable();
}

void UIController::NextTrackButtonClicked() {
  if (!TakeResultChoice()) return;
  // Runs before NextStage because it compares the current stage and level with the rate-us moment.
  OnWonStage();
  if (MainController* controller = MainController::mainController()) controller->NextStage();
}

void UIController::NextTournamentButtonClicked() {
  if (!TakeResultChoice()) return;
  OnWonStage();
  if (MainController* controller = MainController::mainController()) controller->NextLevel();
}

void UIController::OnWonStage() {
  // The rate-us popup was this finish menu's interruption; no advertisement on top of it.
  if (StageInfo::IsRateUsMoment()) return;
  RequestInterstitial(boot::ZarvekApp::AD_INTERSTITIAL_LEVEL_COMPLETED);
}

void UIController::RevokeZarvek() { sdk::Zarvek::revokeGdprConsent(); }

void UIController::ShowRateUs() {
  SetActive(rateUsPopUp, true);
  if (auto* rate = ComponentOn<AndroidRateController>(rateUsPopUp)) rate->animate();
  TraceMenu("rate_us", true);
}

void UIController::HideRateUs() {
  SetActive(rateUsPopUp, false);
  TraceMenu("rate_us", false);
}

// Tests activeInHierarchy, so a button that is switched on under an inactive parent does not
// count.
engine::GameObject* UIController::ActiveResultButton() const {
  for (const auto* button : {&nextTournamentButton, &nextRaceButton, &retryButton, &retryButtonNoAd})
    if (engine::GameObject* object = button->Get(); object && object->activeInHierarchy()) return object;
  return nullptr;
}

// No method here lowers the flag again, so hiding the finish menu does not reopen the choice. The
// scene-change test also blocks presses when the change was begun elsewhere.
bool UIController::resultTaken() const { return live_.resultTaken || Var::IsChangingScene(); }

bool UIController::TakeResultChoice() {
  if (resultTaken()) return false;
  live_.resultTaken = true;
  return true;
}

// Each call plays on a new copy of the uiSound prototype, so sounds can overlap. An unset clip or
// prototype means silence; a missing controller or mixer only leaves the master group null.
void UIController::PlayInterfaceSound(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::GameObject* prototype = uiSound.Get();
  if (!clip || !prototype) return;
  const MainController* controller = MainController::mainController();
  const auto master =
      controller && controller->mainAudioMixer ? controller->mainAudioMixer->master() : nullptr;
  OneShotSound::Play(engine::Instantiate(*prototype), clip, master, "Master");
}

}  // namespace game
