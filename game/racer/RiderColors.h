// The racer's colour on its rider and on the ragdoll that replaces the rider in a crash.
#pragma once

namespace engine {
class GameObject;
}

namespace game {

/// The level generator tints the first renderer of the rider figure (the suit's torso). These
/// spread that colour over every part cut from the same material, so the whole suit shows it.
class RiderColors {
 public:
  /// Every renderer below `figure` whose material has the first renderer's material name takes the
  /// first renderer's "_Color".
  static void TintSuit(engine::GameObject& figure);
  /// The ragdoll's first renderer gets a material of its own with the rider's "_Color" (the rider's
  /// first renderer's), and so does the rest of the ragdoll's suit.
  static void CopyColor(const engine::GameObject& rider, engine::GameObject& ragdoll);
};

}  // namespace game
