// The factories of tweens, sequences and delayed calls, and killing them by id or by target.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Transform;

/// Asks for a tween that belongs to no object: see TweenOwner.
struct SceneOwnedTag {
  explicit constexpr SceneOwnedTag() = default;
};
inline constexpr SceneOwnedTag SceneOwned{};

/// What a delayed call, a float tween or a sequence belongs to; named at its creation, so none
/// can be made without one. Once the owner is destroyed the tween stops silently, calling nothing,
/// and Tweens::Kill(owner) finds it. Usually the component that makes it (`*this`), whose fields
/// its callbacks touch; or the object whose value it moves. `SceneOwned` is for work that belongs
/// to no object (it captures nothing that can go away): it ends when the scene active at its
/// creation unloads.
class TweenOwner {
 public:
  TweenOwner(const Object& owner) : id_(owner.Id()) {}  // NOLINT: meant to be implicit
  TweenOwner(SceneOwnedTag) {}                          // NOLINT
  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

/// Every call works on the current engine's TweenSystem. Durations are seconds of game time (or
/// real time with SetRealTime); positions are world units unless the name says Local; angles are
/// degrees. Each tween is created playing, with OutQuad easing, one loop and no delay.
/// All of these may be called from tween callbacks.
///
/// A tween stops silently when what it belongs to is destroyed: transform tweens belong to their
/// transform, delayed calls, float tweens and sequences to the owner they are made with.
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

  /// Any float: `getter` gives the start value when the tween starts, `setter` receives every new
  /// value; both stop with `owner`.
  static Tween Float(TweenOwner owner, std::function<float()> getter, std::function<void(float)> setter,
                     float to, float duration);

  /// World position to `end` in `jumps` hops of `jumpHeight` above the straight line.
  static Tween Jump(Transform& target, const glm::vec3& end, float jumpHeight, int jumps, float duration);

  /// World position along straight segments through `waypoints`. The path starts at the position
  /// the target has when the tween starts; when that differs from the first waypoint it becomes an
  /// extra waypoint with index 0. Speed is even along the whole path, eased as a whole.
  static Tween Path(Transform& target, std::vector<glm::vec3> waypoints, float duration);
  static Tween LocalPath(Transform& target, std::vector<glm::vec3> waypoints, float duration);

  /// An empty sequence on linear time, ending with `owner`; fill it with Append, AppendInterval and
  /// AppendCallback. It also ends when the target of a tween appended to it is destroyed.
  static Tween Sequence(TweenOwner owner);

  /// Calls `callback` once after `seconds` of game time (real time with SetRealTime), unless
  /// `owner` is gone by then. Kill it to cancel it.
  static Tween DelayedCall(TweenOwner owner, float seconds, std::function<void()> callback);

  // Without an owner these do not compile: a callback that outlives the component it touches
  // reads freed memory.
  template <typename... Any>
  static Tween DelayedCall(float, Any&&...) {
    static_assert(sizeof...(Any) < 0,
                  "a delayed call needs its owner: Tweens::DelayedCall(*this, seconds, callback), "
                  "or Tweens::DelayedCall(SceneOwned, ...) for one that belongs to no object");
    return {};
  }
  template <typename Getter, typename... Any>
  requires std::is_invocable_r_v<float, Getter>
  static Tween Float(Getter&&, Any&&...) {
    static_assert(sizeof(Getter) < 0,
                  "a float tween needs its owner: Tweens::Float(*this, getter, setter, to, "
                  "duration), or Tweens::Float(SceneOwned, ...)");
    return {};
  }
  static Tween Sequence() = delete;  // a sequence needs its owner: Tweens::Sequence(*this)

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
