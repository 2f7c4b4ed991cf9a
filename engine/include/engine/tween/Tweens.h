// The factories of tweens, sequences and delayed calls, and killing them by id or by target.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Transform;

/// Every call works on the current engine's TweenSystem. Durations are seconds of game time (or
/// real time with SetRealTime); positions are world units unless the name says Local; angles are
/// degrees. Each tween is created playing, with OutQuad easing, one loop and no delay.
/// All of these may be called from tween callbacks.
///
/// A tween stops silently when its target is destroyed. Transform tweens target their transform;
/// Float and DelayedCall have no target unless given one, and then end when the scene that was
/// active at their creation unloads. From a component, use its After, AfterRealtime and TweenFloat,
/// which target the component, so nothing runs after it is gone.
class Tweens {
 public:
  /// World position to `to`.
  static Tween Move(Transform& target, const glm::vec3& to, float duration);
  /// One axis of the world position; the other two keep whatever they are.
  static Tween MoveX(Transform& target, float to, float duration);
  static Tween MoveY(Transform& target, float to, float duration);
  static Tween MoveZ(Transform& target, float to, float duration);
  static Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
  static Tween LocalMoveX(Transform& target, float to, float duration);
  static Tween LocalMoveY(Transform& target, float to, float duration);
  static Tween LocalMoveZ(Transform& target, float to, float duration);

  /// World rotation to the Euler angles `to`.
  static Tween Rotate(Transform& target, const glm::vec3& to, float duration,
                      RotateMode mode = RotateMode::Shortest);
  /// Local rotation to the local Euler angles `to`.
  static Tween LocalRotate(Transform& target, const glm::vec3& to, float duration,
                           RotateMode mode = RotateMode::Shortest);

  /// Local scale to `to`, or to (to, to, to).
  static Tween Scale(Transform& target, const glm::vec3& to, float duration);
  static Tween Scale(Transform& target, float to, float duration);

  /// Any float: `getter` gives the start value, `setter` receives every new value. Give the value's
  /// owner with SetTarget (or use Component::TweenFloat), so that the tween stops when the owner
  /// is destroyed.
  static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                     float duration);

  /// World position to `end` in `jumps` hops of `jumpHeight` above the straight line.
  static Tween Jump(Transform& target, const glm::vec3& end, float jumpHeight, int jumps, float duration);

  /// World position along straight segments through `waypoints`. The path starts at the position
  /// the target has when the tween starts; when that differs from the first waypoint it becomes an
  /// extra waypoint with index 0. Speed is even along the whole path, eased as a whole.
  static Tween Path(Transform& target, std::vector<glm::vec3> waypoints, float duration);
  static Tween LocalPath(Transform& target, std::vector<glm::vec3> waypoints, float duration);

  /// An empty sequence on linear time; fill it with Append, AppendInterval and AppendCallback.
  static Tween Sequence();

  /// Calls `callback` once after `seconds` of game time (real time with SetRealTime). Kill it to
  /// cancel it. Component::After and AfterRealtime make one bound to the component.
  static Tween DelayedCall(float seconds, std::function<void()> callback);

  /// Kills, without completing, every tween with this id. Returns how many.
  static int Kill(int64_t id);
  /// Kills, without completing, every tween on this object and every sequence holding one.
  /// For a game object, the tweens of its transform too. Returns how many.
  static int Kill(const Object& target);
  static int Kill(const GameObject& target);
  static int KillAll();

  /// Tweens, sequences and delayed calls still running, children of sequences not counted.
  static int ActiveCount();
};

}  // namespace engine
