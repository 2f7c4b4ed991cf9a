#include "ui/PauseMenu.h"

#include "audio/SoundSettings.h"
#include "core/GameSuspension.h"
#include "core/MainController.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/PopIn.h"
#include "engine/ui/Text.h"
#include "sdk/ZarvekUI.h"
#include "ui/GameSettings.h"
#include "ui/SettingsPanel.h"
#include "ui/UIController.h"
#include "ui/UiCalls.h"

namespace game {

PauseMenu* PauseMenu::Current() { return engine::Singleton<PauseMenu>::Get(); }

bool PauseMenu::AnyPanelOpen() {
  const PauseMenu* menu = Current();
  if (!menu) return false;
  return menu->paused() || (menu->settings && menu->settings->IsOpen());
}

void PauseMenu::Describe(engine::Fields& f) {
  f("panel", panel)("pauseButton", pauseButton)("resumeButton", resumeButton)("soundButton", soundButton);
  f("quitButton", quitButton)("soundText", soundText)("settings", settings);
  f("popIn", popIn);
}

void PauseMenu::Awake() {
  // An instance that fails the claim must not change the Escape setting, which OnDestroy gives
  // back for the current instance alone.
  if (!engine::Singleton<PauseMenu>::Claim(*this)) return;
  // Escape is the game's: it closes a popup, pauses a race and quits only from the bare main menu.
  engine::Application::SetEscapeQuits(false);
}

void PauseMenu::Start() {
  OnClick(pauseButton.Get(), *this, [this] { Pause(); });
  OnClick(resumeButton.Get(), *this, [this] { Resume(); });
  OnClick(soundButton.Get(), *this, [this] { ToggleSound(); });
  OnClick(quitButton.Get(), *this, [] { engine::Engine::Get().RequestQuit(); });
  SoundSettings::ApplyAudio();
  RefreshSoundText();
}

void PauseMenu::OnDestroy() {
  if (Current() != this) return;
  GameSuspension::ReleaseAll();
}

bool PauseMenu::paused() const { return GameSuspension::IsHeld(GameSuspension::Reason::Pause); }

void PauseMenu::Update() {
  if (Current() != this) return;
  // The focus: a window behind others or an app in the background holds the game, muted.
  const bool focused = engine::Application::focused();
  const bool background = GameSuspension::IsHeld(GameSuspension::Reason::Background);
  if (!focused && !background) GameSuspension::Hold(GameSuspension::Reason::Background);
  if (focused && background) GameSuspension::Release(GameSuspension::Reason::Background);

  const MainController* controller = MainController::mainController();
  const bool inMenu = !controller || controller->currentGameState == GameStates::ReadyToPlay;
  if (engine::Input::GetKeyDown(engine::Key::Escape)) AnswerEscape(inMenu);
  // The pause button belongs to the race: not in the main menu, not over a finish menu.
  if (engine::GameObject* button = pauseButton.Get()) {
    const UIController* ui = UIController::uiController();
    const bool racing = !inMenu && !paused() && !(ui && ui->ActiveResultButton());
    if (button->activeSelf() != racing) button->SetActive(racing);
  }
}

void PauseMenu::AnswerEscape(bool inMenu) {
  UIController* ui = UIController::uiController();
  engine::GameObject* rateUs = ui ? ui->rateUsPopUp.Get() : nullptr;
  // A popup takes Escape first and never lets it through: the consent popup ("Privacy choices")
  // answers it itself, the rate-us popup closes as its close button would.
  if (sdk::ZarvekUI::OwnsEscape()) return;
  if (rateUs && rateUs->activeInHierarchy()) {
    ui->HideRateUs();
  } else if (settings && settings->IsOpen()) {
    settings->Close();
  } else if (paused()) {
    Resume();
  } else if (inMenu) {
    engine::Engine::Get().RequestQuit();
  } else {
    Pause();
  }
}

void PauseMenu::Pause() {
  if (paused()) return;
  GameSuspension::Hold(GameSuspension::Reason::Pause);
  RefreshSoundText();
  // Game time stands still: the panel grows in on the real clock.
  if (engine::GameObject* shown = panel.Get())
    engine::PopIn(*shown, engine::Ease::OutBack, GameSettings::PopInDuration(popIn)).SetRealTime();
  TraceMenu("pause", true);
}

void PauseMenu::Resume() {
  if (!paused()) return;
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
  GameSuspension::Release(GameSuspension::Reason::Pause);
  TraceMenu("pause", false);
}

void PauseMenu::ToggleSound() {
  SoundSettings::SetSoundEnabled(!SoundSettings::SoundEnabled());
  RefreshSoundText();
}

void PauseMenu::RefreshSoundText() {
  if (soundText) soundText->text = SoundSettings::SoundEnabled() ? "SOUND ON" : "SOUND OFF";
}

}  // namespace game
