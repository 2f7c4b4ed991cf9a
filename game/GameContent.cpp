#include "GameContent.h"

#include "GameChecks.h"
#include "audio/GameAudio.h"
#include "audio/Sound.h"
#include "boot/LoadingController.h"
#include "camera/CameraFollow.h"
#include "core/Fader.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "engine/audio/AudioContent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fx/FxContent.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "engine/video/VideoContent.h"
#include "sdk/PlimvoBox.h"
#include "sdk/ZarvekBanner.h"
#include "sdk/ZarvekUI.h"
#include "level/Level.h"
#include "level/LevelGenerator.h"
#include "level/LevelPaths.h"
#include "level/Player.h"
#include "level/SpawnPoint.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/PlayerBody.h"
#include "racer/PlayerControls.h"
#include "racer/RotationBasedOnGround.h"
#include "track/Booster.h"
#include "track/Collectable.h"
#include "track/FinishConfetti.h"
#include "track/FinishGates.h"
#include "track/FinishParticle.h"
#include "track/Grinder.h"
#include "track/GrinderWall.h"
#include "track/Jumper.h"
#include "track/MovingSideways.h"
#include "track/MovingVertically.h"
#include "track/MovingWall.h"
#include "track/Rotating.h"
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

void RegisterGameContent() {
  using engine::ComponentRegistry;
  // The engine modules' own components and assets come first: the game's content is made of them.
  engine::RegisterRenderContent();
  engine::RegisterPhysicsContent();
  engine::RegisterFxContent();
  engine::RegisterAudioContent();
  engine::RegisterUiContent();
  engine::RegisterVideoContent();
  RegisterGameAudio();
  // Boot.
  engine::ComponentRegistry::Register<boot::LoadingController>("LoadingController");
  // Race core.
  ComponentRegistry::Register<MainController>("MainController");
  ComponentRegistry::Register<GlobalParams>("GlobalParams");
  ComponentRegistry::Register<Fader>("Fader");
  // Level assembly.
  ComponentRegistry::Register<LevelGenerator>("LevelGenerator");
  ComponentRegistry::Register<Level>("Level");
  ComponentRegistry::Register<SpawnPoint>("SpawnPoint");
  ComponentRegistry::Register<Player>("Player");
  ComponentRegistry::Register<LevelPaths>("LevelPaths");
  // Racers.
  ComponentRegistry::Register<BodyMover>("BodyMover");
  ComponentRegistry::Register<PlayerControls>("PlayerControls");
  ComponentRegistry::Register<FloatingJoystick>("FloatingJoystick");
  ComponentRegistry::Register<RotationBasedOnGround>("RotationBasedOnGround");
  ComponentRegistry::Register<PlayerBody>("PlayerBody");
  // Track elements.
  ComponentRegistry::Register<Booster>("Booster");
  ComponentRegistry::Register<Jumper>("Jumper");
  ComponentRegistry::Register<FinishGates>("FinishGates");
  ComponentRegistry::Register<FinishParticle>("FinishParticle");
  ComponentRegistry::Register<Collectable>("Collectable");
  ComponentRegistry::Register<FinishConfetti>("FinishConfetti");
  ComponentRegistry::Register<Grinder>("Grinder");
  ComponentRegistry::Register<GrinderWall>("GrinderWall");
  ComponentRegistry::Register<MovingWall>("MovingWall");
  ComponentRegistry::Register<MovingSideways>("MovingSideways");
  ComponentRegistry::Register<MovingVertically>("MovingVertically");
  ComponentRegistry::Register<Rotating>("Rotating");
  // The publisher SDK's promotion box, consent popup and banner panel.
  ComponentRegistry::Register<sdk::PlimvoBox>("PlimvoBox");
  ComponentRegistry::Register<sdk::ZarvekUI>("ZarvekUI");
  ComponentRegistry::Register<sdk::ZarvekBanner>("ZarvekBanner");
  // Sound.
  ComponentRegistry::Register<Sound>("Sound");
  // Camera and interface.
  ComponentRegistry::Register<CameraFollow>("CameraFollow");
  ComponentRegistry::Register<UIController>("UIController");
  ComponentRegistry::Register<PlayerTable>("PlayerTable");
  ComponentRegistry::Register<RowPrototype>("RowPrototype");
  ComponentRegistry::Register<RaceCount>("RaceCount");
  ComponentRegistry::Register<RaceProgressBar>("RaceProgressBar");
  ComponentRegistry::Register<RoundIndication>("RoundIndication");
  ComponentRegistry::Register<CupTitle>("CupTitle");
  ComponentRegistry::Register<FinishTable>("FinishTable");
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
  ComponentRegistry::Register<AndroidRateController>("AndroidRateController");
  ComponentRegistry::Register<StarScript>("StarScript");
  ComponentRegistry::Register<AndroidRateButtonHelper>("AndroidRateButtonHelper");
  ComponentRegistry::Register<PauseMenu>("PauseMenu");
  ComponentRegistry::Register<SettingsPanel>("SettingsPanel");
  AddGameChecks();
}

}  // namespace game
