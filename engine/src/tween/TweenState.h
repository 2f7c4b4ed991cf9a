// What every tween kind shares: settings, the clock position, loops, start capture and completion.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

inline constexpr int64_t kNoTweenId = INT64_MIN;

class TweenState {
 public:
  virtual ~TweenState() = default;

  uint64_t serial = 0;
  int64_t id = kNoTweenId;
  double delay = 0;
  double duration = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float amplitude = kDefaultElasticAmplitude;
  float period = kDefaultElasticPeriod;
  bool realTime = false;
  ObjectId target;
  uint64_t scene = 0;  // serial of the scene active when it was made
  std::function<void()> onComplete;

  bool killed = false;
  bool started() const { return started_; }
  bool completed() const { return completed_; }
  double position() const { return position_; }

  bool endless() const { return loops < 0; }
  /// Delay plus every loop; a sequence counts an endless child as one loop.
  double TotalDuration() const;

  /// Moves to `time` seconds since the tween began (delay included), applying values and running
  /// the callbacks passed on the way. Moving forward past several loops ends each one in turn.
  /// Returns true once the tween has completed.
  bool Goto(double time);
  /// Back to the beginning without forgetting the captured start values (a restarting parent).
  virtual void Rewind();

  /// False once the target, or the target of any child, was destroyed.
  virtual bool TargetAlive() const { return target.IsNull() || Object::IsAlive(target); }
  /// True when this tween or any child has a target.
  virtual bool HasTarget() const { return !target.IsNull(); }
  /// True when this tween or any child targets `object`.
  virtual bool Targets(ObjectId object) const { return !target.IsNull() && target == object; }
  virtual void ForEachChild(const std::function<void(TweenState&)>&) {}

  // Path tweens and sequences override these; the others ignore them.
  virtual void SetWaypointCallback(std::function<void(int)>) {}
  virtual void SetResolution(int) {}

 protected:
  /// Reads the start values; called once, when the delay first passes.
  virtual void Capture() {}
  /// Applies the eased progress of one loop (0 start, 1 end; back and elastic curves overshoot).
  virtual void Apply(float eased) = 0;
  /// A restart loop begins.
  virtual void OnRestart() {}

 private:
  void ApplyLoop(int loop, double progress);
  void Complete();

  bool started_ = false;
  bool completed_ = false;
  int loopIndex_ = 0;
  double position_ = 0;
};

}  // namespace engine
