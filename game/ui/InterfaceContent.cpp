/*
 * Makes the interface's component types available to content by name, together with the level,
 * boot, graphics and ghost content they are used with. It has to run before content naming these
 * components is loaded. A new interface component needs its include above and a line in the list.
 */
#include "ui/InterfaceContent.h"

#include "boot/BootContent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "ghost/GhostContent.h"
#include "graphics/GraphicsContent.h"
#include "level/LevelContent.h"
#include "ui/ActivateByPlatform.h"
#include "ui/AndroidRateButtonHelper.h"
#include "ui/AndroidRateController.h"
#include "ui/ButtonScale.h"
#include "ui/CountDown.h"
#include "ui/CupTitle.h"
#include "ui/FinishTable.h"
#include "ui/MainMenuLogo.h"
#include "ui/PauseMenu.h"
#include "ui/PlayerTable.h"
#include "ui/RaceCount.h"
#include "ui/RaceProgressBar.h"
#include "ui/RestartButton.h"
#include "ui/RoundIndication.h"
#include "ui/RowPrototype.h"
#include "ui/SettingsPanel.h"
#include "ui/StarScript.h"
#include "ui/StartButton.h"
#include "ui/TutorialHand.h"
#include "ui/UIController.h"
#include "ui/WinImage.h"
#include "ui/WinRaceProgressBar.h"
#include "ui/YoYoButton.h"

namespace game {

void RegisterInterfaceContent() {
  using engine::ComponentRegistry;
  RegisterLevelContent();
  RegisterBootContent();
  RegisterGraphicsContent();
  RegisterGhostContent();
  // These strings are the names content uses, so they must stay as they are even if a class is
  // renamed.
  ComponentRegistry::Register<UIController>("UIController");
  ComponentRegistry::Register<PlayerTable>("PlayerTable");
  ComponentRegistry::Register<RowPrototype>("RowPrototype");
  ComponentRegistry::Register<RaceCount>("RaceCount");
  ComponentRegistry::Register<RaceProgressBar>("RaceProgressBar");
  ComponentRegistry::Register<RoundIndication>("RoundIndication");
  ComponentRegistry::Register<CupTitle>("CupTitle");
  ComponentRegistry::Register<FinishTable>("FinishTable");
  // FinishTable looks this component up on the object it refers to and skips the update when it is
  // absent, so a lost registration would show as stage points that no longer change.
  ComponentRegistry::Register<WinRaceProgressBar>("WinRaceProgressBar");
  ComponentRegistry::Register<WinImage>("WinImage");
  ComponentRegistry::Register<CountDown>("CountDown");
  ComponentRegistry::Register<RestartButton>("RestartButton");
  ComponentRegistry::Register<StartButton>("StartButton");
  ComponentRegistry::Register<ButtonScale>("ButtonScale");
  ComponentRegistry::Register<YoYoButton>("YoYoButton");
  ComponentRegistry::Register<TutorialHand>("TutorialHand");
  ComponentRegistry::Register<MainMenuLogo>("MainMenuLogo");
  ComponentRegistry::Register<ActivateByPlatform>("ActivateByPlatform");
  // The rate popup needs this type and the next two together: the controller reads the chosen
  // index from a StarScript on each star and ignores a click on the rate button unless that button
  // carries an AndroidRateButtonHelper.
  ComponentRegistry::Register<AndroidRateController>("AndroidRateController");
  ComponentRegistry::Register<StarScript>("StarScript");
  ComponentRegistry::Register<AndroidRateButtonHelper>("AndroidRateButtonHelper");
  ComponentRegistry::Register<PauseMenu>("PauseMenu");
  ComponentRegistry::Register<SettingsPanel>("SettingsPanel");
}

}  // namespace game
