// A handle to a running tween, sequence or delayed call, with the settings that chain onto it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
  Restart,  ///< every loop replays from the values captured when the tween first started
  Yoyo,     ///< odd loops play backwards, so the value swings forward, back, forward, ...
};

/// How a rotation tween reaches its Euler angles.
enum class RotateMode {
  Shortest,   ///< the shortest arc between the start and the end rotation
  Beyond360,  ///< the Euler angles interpolated directly: (0, 360, 0) from zero is a full turn
};

/// Loop count that never ends.
inline constexpr int kLoopForever = -1;

/// Made by the `Tweens` factories. A handle is a number: copying it is cheap, and a handle whose
/// tween has completed or was killed is stale, so every call on it does nothing and IsActive is
/// false. Settings are read when the tween first updates, so chain them right after creating it:
///
///   Tweens::MoveY(wall, 2.0f, 1.5f).SetEase(Ease::InOutSine).SetLoops(kLoopForever, LoopType::Yoyo);
///
/// A tween starts in the frame it was made (its first update is in that frame's tween pass, step 4
/// of the frame) or, when made from a tween or delayed-call callback, in the next frame. Start
/// values are read when the delay has passed.
class Tween {
 public:
  Tween() = default;
  explicit Tween(uint64_t serial) : serial_(serial) {}

  /// The tween's own number, unique for the engine's life; 0 for an empty handle.
  uint64_t serial() const { return serial_; }
  /// True until the tween completes or is killed.
  bool IsActive() const;
  /// Stops the tween where it is, without completing it: no completion callback runs.
  void Kill() const;

  Tween& SetEase(Ease ease);
  /// OutElastic with its amplitude and period (a share of the duration, e.g. 0.65 of 0.5 s).
  Tween& SetEase(Ease ease, float amplitude, float period);
  /// Seconds to wait before starting; start values are read when it has passed.
  Tween& SetDelay(float seconds);
  /// Plays `loops` times (kLoopForever: until killed). Loops of 0 count as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// A number shared by tweens that are killed together with Tweens::Kill(id).
  Tween& SetId(int64_t id);
  /// Counts real seconds, so a time scale of 0 does not stop it. Ignored inside a sequence.
  Tween& SetRealTime(bool realTime = true);
  /// Runs once when the last loop ends; never for a killed tween or one in an endless loop.
  /// Killing any tween inside it is safe.
  Tween& OnComplete(std::function<void()> callback);

  // Path tweens only.

  /// Called with each waypoint index as the path passes it, in order, every index once per loop
  /// (index 0 at the start, the last index at the end), even when one frame passes several.
  Tween& OnWaypoint(std::function<void(int)> callback);
  /// Subdivisions per segment used to measure curved segments; straight segments are measured
  /// exactly whatever it is. Default 10.
  Tween& SetPathResolution(int subdivisions);

  // Sequences only. Children must be added before the sequence's first update.

  /// Plays `tween` after everything appended so far. The sequence takes it over: it no longer runs
  /// on its own, its delay and finite loops count towards its slot, endless loops count as one.
  Tween& Append(Tween tween);
  /// Waits `seconds` after everything appended so far.
  Tween& AppendInterval(float seconds);
  /// Calls `callback` once each time the sequence reaches this point.
  Tween& AppendCallback(std::function<void()> callback);

  friend bool operator==(Tween, Tween) = default;

 private:
  uint64_t serial_ = 0;
};

}  // namespace engine
