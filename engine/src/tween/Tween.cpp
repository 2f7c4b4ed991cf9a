/*
 * Gives callers a small handle that holds only a serial number and looks its tween up again on
 * each call. A tween that has completed or been killed is no longer found, so calls through an old
 * handle do nothing. The setters write straight into the shared TweenState and return the handle
 * for chaining. Sequence items pass a stricter lookup, because a timeline can be filled only until
 * it starts.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "SequenceState.h"
#include "TweenState.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

TweenSystem* System() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindService<TweenSystem>() : nullptr;
}

TweenState* Live(uint64_t serial) {
  TweenSystem* system = System();
  return system && serial ? system->Find(serial) : nullptr;
}

// Anything that is not a sequence is ignored without a message. started() turns true only once the
// delay has passed.
SequenceState* UnstartedSequence(uint64_t serial) {
  auto* sequence = dynamic_cast<SequenceState*>(Live(serial));
  if (!sequence) return nullptr;
  if (sequence->started()) {
    LogError("Tween: a sequence can only be filled before its first update");
    return nullptr;
  }
  return sequence;
}

}  // namespace

bool Tween::IsActive() const { return Live(serial_) != nullptr; }

// Only sets a flag: TweenSystem::Step skips the tween and frees it in Sweep, so a callback may
// kill the tween that is running it. onComplete does not run.
void Tween::Kill() const {
  if (TweenState* tween = Live(serial_)) tween->killed = true;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenState* tween = Live(serial_)) tween->ease = ease;
  return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  if (TweenState* tween = Live(serial_)) {
    tween->ease = ease;
    tween->amplitude = amplitude;
    tween->period = period;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenState* tween = Live(serial_)) tween->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless, and 0 becomes 1.
  if (TweenState* tween = Live(serial_)) {
    tween->loops = loops < 0 ? kLoopForever : std::max(loops, 1);
    tween->loopType = type;
  }
  return *this;
}

Tween& Tween::SetId(int64_t id) {
  if (TweenState* tween = Live(serial_)) tween->id = id;
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (TweenState* tween = Live(serial_)) tween->realTime = realTime;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenState* tween = Live(serial_)) tween->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnWaypoint(std::function<void(int)> callback) {
  if (TweenState* tween = Live(serial_)) tween->SetWaypointCallback(std::move(callback));
  return *this;
}

Tween& Tween::SetPathResolution(int subdivisions) {
  if (TweenState* tween = Live(serial_)) tween->SetResolution(subdivisions);
  return *this;
}

Tween& Tween::Append(Tween tween) {
  SequenceState* sequence = UnstartedSequence(serial_);
  if (!sequence || tween.serial_ == serial_) return *this;
  // Detach moves ownership out and leaves an empty slot for Sweep. The serial stays registered, so
  // the child's own handle can still reach it.
  if (auto child = System()->Detach(tween.serial_)) sequence->Append(std::move(child));
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  if (SequenceState* sequence = UnstartedSequence(serial_)) sequence->AppendInterval(seconds);
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  if (SequenceState* sequence = UnstartedSequence(serial_)) sequence->AppendCallback(std::move(callback));
  return *this;
}

}  // namespace engine
