// A timeline of tweens, intervals and callbacks played one after another.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "TweenState.h"

namespace engine {

class SequenceState final : public TweenState {
 public:
  SequenceState();

  void Append(std::unique_ptr<TweenState> tween);
  void AppendInterval(double seconds);
  void AppendCallback(std::function<void()> callback);

  void Rewind() override;
  bool TargetAlive() const override;
  bool HasTarget() const override;
  bool Targets(ObjectId object) const override;
  void ForEachChild(const std::function<void(TweenState&)>& visit) override;

 protected:
  void Apply(float eased) override;
  void OnRestart() override;

 private:
  struct Item {
    double start = 0;
    std::unique_ptr<TweenState> tween;  // null for a callback
    std::function<void()> callback;
    double end() const { return start + (tween ? tween->TotalDuration() : 0); }
  };
  void SweepForward(double to);
  void SweepBackward(double to);

  std::vector<Item> items_;
  double cursor_ = 0;  // sequence time reached by the last sweep
  bool fresh_ = true;  // nothing swept in this loop yet, so items at the cursor still run
};

}  // namespace engine
