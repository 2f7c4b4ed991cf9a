/*
 * Lays out scenes in code: one function makes the roster object, the other makes the camera, the
 * controller, an optional joystick and the level generator, in that order. Components get their
 * fields in the callback given to AddComponent. Default values are written first and the caller's
 * hooks from StageOptions run after them, so a hook has the last word.
 */
#include "scenarios/GameStages.h"

#include "camera/CameraFollow.h"
#include "core/GlobalParams.h"
#include "core/MainController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelGenerator.h"
#include "racer/FloatingJoystick.h"
#include "racer/LevelPaths.h"

namespace scenarios {

namespace {

// The background is made before the joystick component, which keeps a pointer to its rect.
game::FloatingJoystick& AddJoystick(engine::Scene& scene) {
  engine::GameObject& stick = scene.CreateObject("Joystick");
  stick.AddComponent<engine::RectTransform>([](engine::RectTransform& r) { r.Stretch(); });
  engine::GameObject& background = scene.CreateObject("Background", &stick.transform());
  auto& rect = background.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
    r.sizeDelta = {300, 300};
  });
  return stick.AddComponent<game::FloatingJoystick>([&](game::FloatingJoystick& j) { j.background = &rect; });
}

}  // namespace

void BuildRoster(engine::Scene& scene) {
  engine::GameObject& roster = scene.CreateObject("Roster");
  roster.AddComponent<game::GlobalParams>([](game::GlobalParams& p) { p.currentStage = 0; });
  roster.AddComponent<game::LevelPaths>();
}

void BuildStage(engine::Scene& scene, const StageOptions& options) {
  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>();
  camera.AddComponent<game::CameraFollow>([&](game::CameraFollow& c) {
    c.startFieldOfView = 80;
    if (options.camera) options.camera(c);
  });
  scene.CreateObject("MainController").AddComponent<game::MainController>([](game::MainController& m) {
    m.sound = engine::TemplateRef("Audio/OneShot");
    m.mainAudioMixer = engine::Assets::Find<engine::AudioMixer>("Main");
  });
  // Made before the generator, whose callback hands the pointer on. Without the option it stays
  // null and the generator's own field is left untouched.
  game::FloatingJoystick* joystick = options.joystick ? &AddJoystick(scene) : nullptr;
  scene.CreateObject("LevelGenerator").AddComponent<game::LevelGenerator>([&](game::LevelGenerator& g) {
    g.playerMain = engine::TemplateRef("Racers/Racer");
    // Colours and names are matched by position: {1, 0, 1, 1} at index 4 is "purple". Change both
    // lists together.
    g.botColors = {{1, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}};
    g.botColorNames = {"yellow", "red", "blue", "green", "purple"};
    g.playerColor = {1, 1, 1, 1};
    g.addBots = true;
    if (joystick) g.joystick = joystick;
    // Runs last, so a test can replace what is set above, for example addBots.
    if (options.configure) options.configure(g);
  });
}

}  // namespace scenarios
