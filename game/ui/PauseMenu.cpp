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

namespace {
constexpr float kPopIn = 0.3f;
}

PauseMenu* PauseMenu::Current() { return engine::Singleton<PauseMenu>::Get(); }

bool PauseMenu::AnyPanelOpen() {
  const PauseMenu* menu = Current();
  if (!menu) return false;
  return menu->paused() || (menu->settings && menu->settings->IsOpen());
}

void PauseMenu::Describe(engine::Fields& f) {
  f("panel", panel)("pauseButton", pauseButton)("resumeButton", resumeButton)("soundButton", soundButton);
  f("quitButton", quitButton)("soundText", soundText)("settings", settings);
}

void PauseMenu::Awake() {
  if (!engine::Singleton<PauseMenu>::Claim(*this)) return;
  // Escape is the game's in "Main": it pauses a race and quits from the main menu.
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
  engine::Application::SetEscapeQuits(true);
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
  // Over the consent popup ("Privacy choices") Escape is the popup's: it refuses and closes it.
  if (engine::Input::GetKeyDown(engine::Key::Escape) && !sdk::ZarvekUI::OwnsEscape()) {
    if (settings && settings->IsOpen()) settings->Close();
    else if (paused()) Resume();
    else if (inMenu) engine::Engine::Get().RequestQuit();
    else Pause();
  }
  // The pause button belongs to the race: not in the main menu, not over a finish menu.
  if (engine::GameObject* button = pauseButton.Get()) {
    const UIController* ui = UIController::uiController();
    const bool racing = !inMenu && !paused() && !(ui && ui->ActiveResultButton());
    if (button->activeSelf() != racing) button->SetActive(racing);
  }
}

void PauseMenu::Pause() {
  if (paused()) return;
  GameSuspension::Hold(GameSuspension::Reason::Pause);
  RefreshSoundText();
  // Game time stands still: the panel grows in on the real clock.
  if (engine::GameObject* shown = panel.Get())
    engine::PopIn(*shown, engine::Ease::OutBack, GameSettings::PopInDuration(kPopIn)).SetRealTime();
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
