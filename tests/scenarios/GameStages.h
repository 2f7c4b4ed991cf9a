// The game's stage as the tests and the race benchmarks build it in code, around the shipped racer
// and track templates: the boot scene with the roster, and "Main" with a camera, the race controller
// and the level generator (which builds the stage in its Start).
#pragma once

#include <functional>

#include "engine/core/Scene.h"

namespace game {
class CameraFollow;
class LevelGenerator;
}  // namespace game

namespace scenarios {

/// The boot scene: the roster (GlobalParams on stage 0) and its recorded paths, kept across loads.
void BuildRoster(engine::Scene& scene);

struct StageOptions {
  /// Changes the level generator before the stage is built.
  std::function<void(game::LevelGenerator&)> configure;
  /// Changes the follow camera (by default only its start field of view, 80 degrees).
  std::function<void(game::CameraFollow&)> camera;
  /// A floating joystick on an interface object, handed to the level generator for the player.
  bool joystick = false;
};

/// "Main": the camera tagged "MainCamera" with its follow camera, the race controller with the
/// one-shot sound and the "Main" mixer, the level generator with the racer template, five bot
/// colours and names, and bots added.
void BuildStage(engine::Scene& scene, const StageOptions& options = {});

}  // namespace scenarios
