#include "TweenState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frames of 1/60 s add up to slightly less than a whole second; this lets 60 of them reach it.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

double TweenState::TotalDuration() const { return delay + duration * std::max(loops, 1); }

void TweenState::Rewind() {
  completed_ = false;
  loopIndex_ = 0;
  position_ = 0;
}

bool TweenState::Goto(double time) {
  if (killed) return false;
  if (completed_) {
    if (time >= position_) return true;
    completed_ = false;  // a yoyo parent sweeping back through this child
  }
  if (time + kTimeEpsilon < delay) {
    // Only a yoyo parent sweeping back reaches here after the start: show the start values.
    if (started_ && time < position_) ApplyLoop(0, 0.0);
    position_ = time;
    return false;
  }
  if (!started_) {
    started_ = true;
    Capture();
    if (killed) return false;
  }
  const bool finite = !endless();
  const int total = std::max(loops, 1);
  const double elapsed = std::max(0.0, time - delay);
  int loop = 0;
  double progress = 1.0;
  bool ends = false;
  if (duration <= 0) {
    loop = finite ? total - 1 : 0;
    ends = finite;
  } else if (finite && elapsed + kTimeEpsilon >= duration * total) {
    loop = total - 1;
    ends = true;
  } else {
    loop = int(std::floor(elapsed / duration));
    progress = std::clamp(elapsed / duration - loop, 0.0, 1.0);
  }

  if (time >= position_) {
    // Every loop passed in this step ends properly, so its callbacks run in order.
    while (loopIndex_ < loop) {
      ApplyLoop(loopIndex_, 1.0);
      if (killed) return false;
      ++loopIndex_;
      if (loopType == LoopType::Restart) OnRestart();
    }
  } else {
    loopIndex_ = loop;
  }
  position_ = time;
  ApplyLoop(loopIndex_, progress);
  if (killed) return false;
  if (ends) Complete();
  return completed_;
}

void TweenState::ApplyLoop(int loop, double progress) {
  const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
  const float p = float(backwards ? 1.0 - progress : progress);
  Apply(EaseValue(ease, p, amplitude, period));
}

void TweenState::Complete() {
  completed_ = true;
  if (onComplete) {
    // The callback may kill or replace this tween's settings; keep it alive while it runs.
    auto callback = onComplete;
    callback();
  }
}

}  // namespace engine
