/*
 * Plays tweens, gaps and callbacks as one timeline by moving a cursor over items with fixed start
 * times. The base class turns elapsed time into an eased value; Apply turns that into sequence
 * time and sweeps from the cursor to it, forwards or backwards. Child tweens are owned here and
 * driven through Goto, and a kill during a sweep stops it.
 */
#include "SequenceState.h"

#include <algorithm>

namespace engine {

// Linear keeps sequence time in step with elapsed time; another ease would warp every child.
SequenceState::SequenceState() { ease = Ease::Linear; }

void SequenceState::Append(std::unique_ptr<TweenState> tween) {
  // An endless child would never hand over to the next item.
  if (tween->endless()) tween->loops = 1;
  // The start is fixed here: after a 2 s tween and a 1 s interval, the next item starts at 3.
  const double start = duration;
  duration += tween->TotalDuration();
  items_.push_back({start, std::move(tween), {}});
}

void SequenceState::AppendInterval(double seconds) { duration += std::max(0.0, seconds); }

void SequenceState::AppendCallback(std::function<void()> callback) {
  items_.push_back({duration, nullptr, std::move(callback)});
}

// The base resets only its own clock; OnRestart also returns the cursor and the children to the
// start.
void SequenceState::Rewind() {
  TweenState::Rewind();
  OnRestart();
}

void SequenceState::OnRestart() {
  cursor_ = 0;
  fresh_ = true;
  for (Item& item : items_)
    if (item.tween) item.tween->Rewind();
}

bool SequenceState::TargetAlive() const {
  // One child whose target is gone makes the whole sequence count as dead.
  if (!TweenState::TargetAlive()) return false;
  return std::all_of(items_.begin(), items_.end(),
                     [](const Item& item) { return !item.tween || item.tween->TargetAlive(); });
}

bool SequenceState::HasTarget() const {
  return TweenState::HasTarget() || std::any_of(items_.begin(), items_.end(), [](const Item& item) {
           return item.tween && item.tween->HasTarget();
         });
}

bool SequenceState::Targets(ObjectId object) const {
  if (TweenState::Targets(object)) return true;
  return std::any_of(items_.begin(), items_.end(),
                     [object](const Item& item) { return item.tween && item.tween->Targets(object); });
}

void SequenceState::ForEachChild(const std::function<void(TweenState&)>& visit) {
  for (Item& item : items_)
    if (item.tween) {
      visit(*item.tween);
      item.tween->ForEachChild(visit);
    }
}

void SequenceState::Apply(float eased) {
  const double time = std::clamp(double(eased), 0.0, 1.0) * duration;
  if (time >= cursor_)
    SweepForward(time);
  else
    SweepBackward(time);
}

// Items are visited in timeline order, and only those the sweep reaches: a leg that has not begun
// yet must not write its start values over the leg that is playing.
void SequenceState::SweepForward(double to) {
  const double from = cursor_;
  const bool fresh = fresh_;
  cursor_ = to;
  fresh_ = false;
  for (Item& item : items_) {
    if (item.start > to) break;
    // An item ending exactly at the cursor was handled by the previous sweep, so it is skipped,
    // except in a fresh loop, where a callback at 0 must still run.
    const bool reached = fresh ? item.end() >= from : item.end() > from;
    if (!reached) continue;
    if (item.tween) {
      item.tween->Goto(to - item.start);
    } else if (item.callback) {
      auto callback = item.callback;
      callback();
    }
    if (killed) return;
  }
}

void SequenceState::SweepBackward(double to) {
  const double from = cursor_;
  cursor_ = to;
  fresh_ = false;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    Item& item = *it;
    // Sweeping back from 5 to 2 runs a callback at 2 but not one at 5.
    if (item.start >= from) continue;
    // Items never overlap, so once one ends before the goal, all earlier ones do too.
    if (item.end() < to) break;
    if (item.tween) {
      item.tween->Goto(std::max(0.0, to - item.start));
    } else if (item.callback && item.start >= to) {
      auto callback = item.callback;
      callback();
    }
    if (killed) return;
  }
}

}  // namespace engine
