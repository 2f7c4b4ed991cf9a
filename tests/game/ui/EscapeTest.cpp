// Escape on the race interface: an open popup takes it first and closes (the consent popup keeps
// it for itself), a panel closes, a race pauses and resumes, and only the bare main menu quits.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/core/Content.h"
#include "engine/platform/Input.h"
#include "sdk/ZarvekUI.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsPanel.h"

namespace game::testing {
namespace {

class Escape : public MenuFixture {
 protected:
  void Press() {
    engine::Input::PushKeyDown(engine::Key::Escape);
    engine.RunFrames(1);
    engine::Input::PushKeyUp(engine::Key::Escape);
    engine.RunFrames(1);
  }
  PauseMenu& Menu() { return *PauseMenu::Current(); }
};

TEST_F(Escape, QuitsFromTheBareMainMenuOnly) {
  LoadStage();
  Press();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(Escape, ClosesTheRateUsPopupWithoutPausingOrQuitting) {
  LoadStage();
  EndStage(true);
  ui().ShowRateUs();
  ASSERT_TRUE(Shown("RateUs"));
  Press();
  EXPECT_FALSE(Shown("RateUs"));
  EXPECT_FALSE(Menu().paused()) << "the pause panel opened over the popup";
  EXPECT_FALSE(engine.quitRequested());
}

TEST_F(Escape, ClosesTheSettingsPanelOverTheMainMenuWithoutQuitting) {
  LoadStage();
  Menu().settings->Open();
  Press();
  EXPECT_FALSE(Menu().settings->IsOpen());
  EXPECT_FALSE(engine.quitRequested());
}

TEST_F(Escape, PausesARaceAndResumesIt) {
  LoadStage();
  ui().StartGame();
  engine.RunFrames(2);
  Press();
  EXPECT_TRUE(Menu().paused());
  Press();
  EXPECT_FALSE(Menu().paused());
  EXPECT_FALSE(engine.quitRequested());
}

// "Privacy choices" opens the consent popup over the main menu: Escape must not quit under it.
TEST_F(Escape, LeavesTheConsentPopupToItselfAndNeverQuitsUnderIt) {
  LoadStage();
  engine::content::ReadObjects(engine::Json::parse(R"({"objects": [{"template": "UI/ConsentPopup"}]})"),
                               engine.scene(), "consent popup");
  sdk::ZarvekUI* popup = sdk::ZarvekUI::instance();
  ASSERT_NE(popup, nullptr);
  popup->gameObject().SetActive(true);
  Press();
  EXPECT_FALSE(engine.quitRequested());
  EXPECT_FALSE(Menu().paused());
}

}  // namespace
}  // namespace game::testing
