// The settings panel (each choice stored the moment it changes and shown as stored), the pause panel
// (game time held and given back, Escape's meaning by what is on screen, the focus, the sound
// switch) and the retry button's own grow-in.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "audio/SoundSettings.h"
#include "audio/TapticEngine.h"
#include "core/GameSuspension.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "ui/GameSettings.h"
#include "ui/PauseMenu.h"
#include "ui/RestartButton.h"
#include "ui/SettingsPanel.h"

namespace game::testing {
namespace {

class Panels : public MenuFixture {
 protected:
  ~Panels() override { engine::Application::SetFocused(true); }
  SettingsPanel& Settings() { return *ui().GetComponent<SettingsPanel>(); }
  PauseMenu& Pause() { return *PauseMenu::Current(); }
  void Press(engine::Key key) {
    engine::Input::PushKeyDown(key);
    engine.RunFrames(1);
    engine::Input::PushKeyUp(key);
    engine.RunFrames(1);
  }
  std::string Label(const std::string& row) { return TextOf("Settings/Panel/" + row + "/Switch/Label"); }
  static float MasterVolume() { return engine::Assets::Find<engine::AudioMixer>("Main")->master()->volume; }
};

TEST_F(Panels, TheSettingsOpenAndCloseFromTheMenuWithATraceEachWay) {
  LoadStage();
  ButtonOf("Hud/SettingsButton").Click();
  engine.RunFrames(30);
  EXPECT_TRUE(Settings().IsOpen());
  EXPECT_TRUE(PauseMenu::AnyPanelOpen());  // play waits while it is up
  ButtonOf("Settings/Panel/CloseButton").Click();
  EXPECT_FALSE(Settings().IsOpen());
  const auto menus = engine::trace::CapturedEvents("menu");
  int opened = 0, closed = 0;
  for (const auto& menu : menus)
    if (menu["name"] == "settings") (menu["shown"] ? opened : closed) += 1;
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

// Steps of 10 from 0 to 100, stored and heard at once, the segments lit up to the volume.
TEST_F(Panels, TheVolumeStepsByTenWithinItsRangeAndIsStoredAndHeard) {
  LoadStage();
  for (int i = 0; i < 3; ++i) ButtonOf("Settings/Panel/Sound/Down").Click();
  EXPECT_EQ(engine::Settings::GetInt(SoundSettings::kSoundVolumeKey, -1), 70);
  EXPECT_FLOAT_EQ(MasterVolume(), 0.7f);
  EXPECT_EQ(TextOf("Settings/Panel/Sound/Value"), "70%");
  int lit = 0;
  for (int step = 1; step <= 10; ++step) {
    const auto* segment =
        Find("Settings/Panel/Sound/Steps/Step" + std::to_string(step)).GetComponent<engine::Image>();
    lit += segment->color == Settings().onColor;
  }
  EXPECT_EQ(lit, 7);
  for (int i = 0; i < 5; ++i) ButtonOf("Settings/Panel/Sound/Up").Click();
  EXPECT_EQ(SoundSettings::SoundVolume(), 100);
  for (int i = 0; i < 12; ++i) ButtonOf("Settings/Panel/Sound/Down").Click();
  EXPECT_EQ(SoundSettings::SoundVolume(), 0);
  EXPECT_EQ(TextOf("Settings/Panel/Sound/Value"), "0%");
}

// Each switch turns its setting over, stores it, and shows it; a new stage shows what was stored.
TEST_F(Panels, TheSwitchesStoreTheirChoiceAndShowIt) {
  LoadStage();
  ASSERT_EQ(Label("Haptics"), "ON");
  ASSERT_EQ(Label("ReducedMotion"), "OFF");
  ASSERT_EQ(Label("ColorNames"), "OFF");
  ButtonOf("Settings/Panel/Haptics/Switch").Click();
  ButtonOf("Settings/Panel/ReducedMotion/Switch").Click();
  ButtonOf("Settings/Panel/ColorNames/Switch").Click();
  EXPECT_FALSE(TapticEngine::is_HapticEnabled());
  EXPECT_TRUE(GameSettings::ReducedMotion());
  EXPECT_TRUE(GameSettings::ColorBlindStandings());
  EXPECT_EQ(Find("Settings/Panel/Haptics/Switch").GetComponent<engine::Image>()->color, Settings().offColor);
  engine::Settings::Reload();
  LoadStage();
  EXPECT_EQ(Label("Haptics"), "OFF");
  EXPECT_EQ(Label("ReducedMotion"), "ON");
  EXPECT_EQ(Label("ColorNames"), "ON");
}

TEST_F(Panels, PauseHoldsGameTimeAndTheGroupsOfTheRaceAndResumeGivesThemBack) {
  LoadStage();
  controller().currentGameState = GameStates::Playing;
  Pause().Pause();
  EXPECT_TRUE(Pause().paused());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(engine::Assets::Find<engine::AudioMixer>("Main")->FindGroup("Player")->volume, 0);
  engine.RunFrames(30);  // the panel grows in on the real clock
  EXPECT_TRUE(Shown("Pause/Panel"));
  EXPECT_FLOAT_EQ(Find("Pause").transform().localScale().x, 1);
  ButtonOf("Pause/Panel/ResumeButton").Click();
  EXPECT_FALSE(Pause().paused());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(engine::Assets::Find<engine::AudioMixer>("Main")->FindGroup("Player")->volume, 1);
  EXPECT_FALSE(Shown("Pause"));
}

// Escape means what is on screen: close the settings, resume a pause, pause a race, quit from the
// main menu.
TEST_F(Panels, EscapeClosesThenResumesThenPausesAndQuitsOnlyFromTheMenu) {
  LoadStage();
  ButtonOf("Hud/SettingsButton").Click();
  Press(engine::Key::Escape);
  EXPECT_FALSE(Settings().IsOpen());
  EXPECT_FALSE(engine.quitRequested());
  controller().currentGameState = GameStates::Playing;
  Press(engine::Key::Escape);
  EXPECT_TRUE(Pause().paused());
  Press(engine::Key::Escape);
  EXPECT_FALSE(Pause().paused());
  EXPECT_FALSE(engine.quitRequested());
  controller().currentGameState = GameStates::ReadyToPlay;
  Press(engine::Key::Escape);
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(Panels, LosingTheFocusHoldsAndMutesTheGameUntilItComesBack) {
  LoadStage();
  SoundSettings::SetSoundVolume(80);
  engine::Application::SetFocused(false);
  engine.RunFrames(1);
  EXPECT_TRUE(GameSuspension::IsHeld(GameSuspension::Reason::Background));
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(MasterVolume(), 0);
  engine::Application::SetFocused(true);
  engine.RunFrames(1);
  EXPECT_FALSE(GameSuspension::IsHeld());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(MasterVolume(), 0.8f);
}

// The pause button belongs to the race: hidden in the main menu and over the finish menu.
TEST_F(Panels, ThePauseButtonShowsOnlyDuringTheRace) {
  LoadStage();
  engine.RunFrames(1);
  EXPECT_FALSE(Shown("Results/PauseButton"));
  controller().currentGameState = GameStates::Playing;
  engine.RunFrames(1);
  EXPECT_TRUE(Shown("Results/PauseButton"));
  EndStage(true);
  engine.RunFrames(1);
  EXPECT_FALSE(Shown("Results/PauseButton"));
}

TEST_F(Panels, TheSoundSwitchTurnsTheSoundOffAndOnAndSaysSo) {
  LoadStage();
  EXPECT_EQ(TextOf("Pause/Panel/SoundButton/Label"), "SOUND ON");
  ButtonOf("Pause/Panel/SoundButton").Click();
  EXPECT_FALSE(SoundSettings::SoundEnabled());
  EXPECT_EQ(MasterVolume(), 0);
  EXPECT_EQ(TextOf("Pause/Panel/SoundButton/Label"), "SOUND OFF");
  ButtonOf("Pause/Panel/SoundButton").Click();
  EXPECT_TRUE(SoundSettings::SoundEnabled());
  EXPECT_EQ(TextOf("Pause/Panel/SoundButton/Label"), "SOUND ON");
}

// A scene that goes while paused leaves no hold behind for the next.
TEST_F(Panels, APauseEndsWithItsScene) {
  LoadStage();
  controller().currentGameState = GameStates::Playing;
  Pause().Pause();
  LoadStage();
  EXPECT_FALSE(GameSuspension::IsHeld());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The retry button grows in on game time, so a frozen game holds it at nothing; under reduced
// motion it grows in a short straight step.
TEST_F(Panels, TheRetryButtonGrowsInOnGameTimeAndQuicklyUnderReducedMotion) {
  roster().currentStage = 2;  // a later stage: the retry with an advertisement
  LoadStage();
  engine.time().timeScale = 0;
  EndStage(false);
  engine::GameObject& retry = Find("Results/RetryButton");
  ASSERT_TRUE(retry.activeInHierarchy());
  engine.RunFrames(90);
  EXPECT_EQ(retry.transform().localScale().x, 0);
  engine.time().timeScale = 1;
  GameSettings::SetReducedMotion(true);
  retry.GetComponent<RestartButton>()->ShowButton(retry.transform(), 0);
  engine.RunFrames(6);
  EXPECT_GT(retry.transform().localScale().x, 0.5f);
  engine.RunFrames(2);
  EXPECT_FLOAT_EQ(retry.transform().localScale().x, 1);  // 0.12 s, and no overshoot on the way
}

}  // namespace
}  // namespace game::testing
