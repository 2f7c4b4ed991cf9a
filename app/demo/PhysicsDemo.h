// The start scene until the game lands: a box dropped on a floor, pushed through a gate and off the end.
#pragma once

namespace engine {
class SceneManager;
}

namespace app {

/// Registers the scene "PhysicsDemo". It traces "trigger_enter" (`trigger`, `other`) when the box
/// passes the gate and "box_fell" (`z`) once the box has dropped off the far end of the floor.
void RegisterPhysicsDemo(engine::SceneManager& scenes);

}  // namespace app
