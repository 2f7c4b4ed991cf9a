/*
 * Builds the tweens that game code asks for and hands them to TweenSystem, returning a handle to
 * each. Most are a PropertyTween made of two functions: one reads the start value when the delay
 * has passed, the other writes a blend of start and end on each update. The target id stored with
 * a tween lets the system stop it when that object is destroyed, and lets the kill functions find
 * it. Nothing is applied during the factory call, so settings chained on the returned handle are
 * in place before the first update.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "PathTween.h"
#include "PropertyTween.h"
#include "SequenceState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

TweenSystem& System() { return Engine::Get().Service<TweenSystem>(); }

// A negative duration becomes 0, which makes Goto apply the end value and complete on the first
// update past the delay. The tween's fields must be set before Add, which takes ownership.
Tween Start(std::unique_ptr<TweenState> tween, double duration) {
  tween->duration = std::max(0.0, duration);
  return Tween(System().Add(std::move(tween)));
}

/// A tween of a transform value: `read` gives the start, `write` the eased blend of start and end.
template <typename T, typename Read, typename Write>
Tween TransformTween(Transform& target, float duration, Read read, Write write) {
  // The functions hold a Ref and ask it on each call, so a transform that has gone is skipped.
  Ref<Transform> ref(target);
  // Filled by the capture function, not here: a tween delayed by 2 seconds starts from wherever
  // the object is after those 2 seconds. T needs a default constructor.
  auto start = std::make_shared<T>();
  auto tween = std::make_unique<PropertyTween>(
      [ref, start, read] {
        if (Transform* transform = ref.Get()) *start = read(*transform);
      },
      [ref, start, write](float eased) {
        if (Transform* transform = ref.Get()) write(*transform, *start, eased);
      });
  // This is the Transform's id, not its GameObject's, which is why Kill for a GameObject has to
  // test both.
  tween->target = target.Id();
  return Start(std::move(tween), duration);
}

Tween PositionTween(Transform& target, const glm::vec3& to, float duration, bool local) {
  return TransformTween<glm::vec3>(
      target, duration, [local](Transform& t) { return local ? t.localPosition() : t.position(); },
      [local, to](Transform& t, const glm::vec3& from, float e) {
        // From 2 to 10, e = 0.25 gives 4. An overshooting ease is not clamped: e = 1.1 gives 10.8.
        const glm::vec3 value = from + (to - from) * e;
        local ? t.SetLocalPosition(value) : t.SetPosition(value);
      });
}

Tween AxisTween(Transform& target, int axis, float to, float duration, bool local) {
  // Only the one axis is written; the other two keep whatever moves them meanwhile.
  return TransformTween<float>(
      target, duration,
      [local, axis](Transform& t) { return (local ? t.localPosition() : t.position())[axis]; },
      [local, axis, to](Transform& t, float from, float e) {
        // The vector is read afresh on each update, so tweens on different axes of one transform
        // can run side by side.
        glm::vec3 value = local ? t.localPosition() : t.position();
        value[axis] = from + (to - from) * e;
        local ? t.SetLocalPosition(value) : t.SetPosition(value);
      });
}

// Shortest turns directly between two quaternions, which cannot tell a full turn from none. The
// other branch blends Euler angles, so an end angle one full turn away really spins the object,
// and halfway through it has made half a turn. The start is captured in both forms because mode is
// only looked at when writing.
Tween RotationTween(Transform& target, const glm::vec3& to, float duration, RotateMode mode, bool local) {
  struct Start {
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 euler{0};
  };
  const glm::quat end = EulerToQuat(to);
  return TransformTween<Start>(
      target, duration,
      [local](Transform& t) {
        const glm::quat rotation = local ? t.localRotation() : t.rotation();
        return Start{rotation, QuatToEuler(rotation)};
      },
      [local, to, end, mode](Transform& t, const Start& from, float e) {
        const glm::quat value = mode == RotateMode::Shortest
                                    ? glm::slerp(from.rotation, end, e)
                                    : EulerToQuat(from.euler + (to - from.euler) * e);
        local ? t.SetLocalRotation(value) : t.SetRotation(value);
      });
}

}  // namespace

Tween Tweens::Move(Transform& target, const glm::vec3& to, float duration) {
  return PositionTween(target, to, duration, false);
}
Tween Tweens::MoveX(Transform& target, float to, float duration) {
  return AxisTween(target, 0, to, duration, false);
}
Tween Tweens::MoveY(Transform& target, float to, float duration) {
  return AxisTween(target, 1, to, duration, false);
}
Tween Tweens::MoveZ(Transform& target, float to, float duration) {
  return AxisTween(target, 2, to, duration, false);
}
Tween Tweens::LocalMove(Transform& target, const glm::vec3& to, float duration) {
  return PositionTween(target, to, duration, true);
}
Tween Tweens::LocalMoveX(Transform& target, float to, float duration) {
  return AxisTween(target, 0, to, duration, true);
}
Tween Tweens::LocalMoveY(Transform& target, float to, float duration) {
  return AxisTween(target, 1, to, duration, true);
}
Tween Tweens::LocalMoveZ(Transform& target, float to, float duration) {
  return AxisTween(target, 2, to, duration, true);
}

Tween Tweens::Rotate(Transform& target, const glm::vec3& to, float duration, RotateMode mode) {
  return RotationTween(target, to, duration, mode, false);
}
Tween Tweens::LocalRotate(Transform& target, const glm::vec3& to, float duration, RotateMode mode) {
  return RotationTween(target, to, duration, mode, true);
}

Tween Tweens::Scale(Transform& target, const glm::vec3& to, float duration) {
  return TransformTween<glm::vec3>(
      target, duration, [](Transform& t) { return t.localScale(); },
      [to](Transform& t, const glm::vec3& from, float e) { t.SetLocalScale(from + (to - from) * e); });
}
Tween Tweens::Scale(Transform& target, float to, float duration) {
  return Scale(target, glm::vec3(to), duration);
}

// The getter and setter are called without a check of their own. What stops them after the owner
// is destroyed is the target check in TweenSystem::Step, so they should use only things that live
// as long as the owner. Neither may be empty, as calling an empty std::function throws.
Tween Tweens::Float(TweenOwner owner, std::function<float()> getter, std::function<void(float)> setter,
                    float to, float duration) {
  auto start = std::make_shared<float>(0.0f);
  auto tween =
      std::make_unique<PropertyTween>([start, getter] { *start = getter(); },
                                      [start, setter, to](float e) { setter(*start + (to - *start) * e); });
  tween->target = owner.id();
  return Start(std::move(tween), duration);
}

Tween Tweens::Jump(Transform& target, const glm::vec3& end, float jumpHeight, int jumps, float duration) {
  // Zero or negative counts still make one hop.
  const int hops = std::max(jumps, 1);
  return TransformTween<glm::vec3>(
      target, duration, [](Transform& t) { return t.position(); },
      [end, jumpHeight, hops](Transform& t, const glm::vec3& from, float e) {
        // Each hop is a parabola over the straight line, landing exactly on it between hops.
        const float along = Clamp01(e) * float(hops);
        // The fraction is the place within the current hop. With 2 hops, e = 0.25 gives 0.5, the
        // top of the first hop, and e = 0.5 gives 0, the landing between them. The clamp above
        // means an overshooting ease moves the object past the end along the line without starting
        // another hop.
        const float hop = along - std::floor(along);
        glm::vec3 value = from + (end - from) * e;
        // The factor 4 makes the peak equal jumpHeight, since hop * (1 - hop) is at most 0.25.
        value.y += jumpHeight * 4.0f * hop * (1.0f - hop);
        t.SetPosition(value);
      });
}

Tween Tweens::Path(Transform& target, std::vector<glm::vec3> waypoints, float duration) {
  return Start(std::make_unique<PathTween>(target, std::move(waypoints), false), duration);
}
Tween Tweens::LocalPath(Transform& target, std::vector<glm::vec3> waypoints, float duration) {
  return Start(std::make_unique<PathTween>(target, std::move(waypoints), true), duration);
}

// Starts with no length; the items come through Tween::Append and its siblings. A sequence left
// empty completes on its first update.
Tween Tweens::Sequence(TweenOwner owner) {
  auto sequence = std::make_unique<SequenceState>();
  sequence->target = owner.id();
  return Start(std::move(sequence), 0);
}

Tween Tweens::DelayedCall(TweenOwner owner, float seconds, std::function<void()> callback) {
  // Capture may be null because PropertyTween tests it, but apply is called untested and so needs
  // a function that does nothing.
  auto call = std::make_unique<PropertyTween>(nullptr, [](float) {});
  call->target = owner.id();
  call->delay = std::max(0.0f, seconds);
  // The callback takes the onComplete slot, so calling OnComplete on the returned handle replaces
  // it. SetLoops does not repeat it: with no duration a finite count completes once, and an
  // endless one never completes.
  call->onComplete = std::move(callback);
  return Start(std::move(call), 0);
}

// Compares the ids of the tweens the system runs itself, not of those inside a sequence. Tweens
// without an id all hold kNoTweenId, so passing that value matches them all.
int Tweens::Kill(int64_t id) {
  return System().KillWhere([id](const TweenState& tween) { return tween.id == id; });
}

// A sequence matches when any of its children targets the object; the whole sequence is then
// killed and counts as one.
int Tweens::Kill(const Object& target) {
  const ObjectId object = target.Id();
  return System().KillWhere([object](const TweenState& tween) { return tween.Targets(object); });
}

int Tweens::Kill(const GameObject& target) {
  const ObjectId object = target.Id();
  const ObjectId transform = target.transform().Id();
  return System().KillWhere([object, transform](const TweenState& tween) {
    return tween.Targets(object) || tween.Targets(transform);
  });
}

int Tweens::KillAll() {
  return System().KillWhere([](const TweenState&) { return true; });
}

int Tweens::ActiveCount() { return System().ActiveCount(); }

}  // namespace engine
