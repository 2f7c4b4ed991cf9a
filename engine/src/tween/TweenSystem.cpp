#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "TweenState.h"

namespace engine {

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
  hookId_ = engine_.AddHook(FramePhase::Animation, [this] {
    const TimeState& clock = engine_.time();
    Step(clock.deltaTime, clock.unscaledDeltaTime);
  });
}

TweenSystem::~TweenSystem() { engine_.RemoveHook(hookId_); }

uint64_t TweenSystem::Add(std::unique_ptr<TweenState> tween) {
  const uint64_t serial = nextSerial_++;
  tween->serial = serial;
  tween->scene = engine_.scene().serial();
  bySerial_[serial] = tween.get();
  (stepping_ ? joining_ : running_).push_back(std::move(tween));
  return serial;
}

TweenState* TweenSystem::Find(uint64_t serial) const {
  const auto found = bySerial_.find(serial);
  if (found == bySerial_.end() || found->second->killed) return nullptr;
  return found->second;
}

std::unique_ptr<TweenState> TweenSystem::Detach(uint64_t serial) {
  for (auto* list : {&running_, &joining_})
    for (auto& tween : *list)
      if (tween && tween->serial == serial && !tween->killed) return std::move(tween);  // the slot is swept
  return nullptr;
}

int TweenSystem::KillWhere(const std::function<bool(const TweenState&)>& match) {
  int count = 0;
  for (auto* list : {&running_, &joining_})
    for (auto& tween : *list)
      if (tween && !tween->killed && match(*tween)) {
        tween->killed = true;
        ++count;
      }
  return count;
}

int TweenSystem::ActiveCount() const {
  int count = 0;
  for (const auto* list : {&running_, &joining_})
    for (const auto& tween : *list)
      if (tween && !tween->killed) ++count;
  return count;
}

void TweenSystem::Step(double gameSeconds, double realSeconds) {
  stepping_ = true;
  const uint64_t activeScene = engine_.scene().serial();
  // Index loop: callbacks may append to joining_, never to running_, but they may detach slots.
  for (size_t i = 0; i < running_.size(); ++i) {
    TweenState* tween = running_[i].get();
    if (!tween || tween->killed) continue;
    // A dead target, or none and the scene it was made in is gone: its functions may capture the
    // dead. Tweens of objects that survive loads go on.
    if (!tween->TargetAlive() || (!tween->HasTarget() && tween->scene != activeScene)) {
      tween->killed = true;
      continue;
    }
    const double seconds = tween->realTime ? realSeconds : gameSeconds;
    if (tween->Goto(tween->position() + seconds)) tween->killed = true;
  }
  stepping_ = false;
  Sweep();
}

void TweenSystem::Unregister(TweenState& tween) {
  bySerial_.erase(tween.serial);
  tween.ForEachChild([this](TweenState& child) { bySerial_.erase(child.serial); });
}

void TweenSystem::Sweep() {
  // Killed and completed tweens leave; detached slots (now in a sequence) are empty.
  std::erase_if(running_, [this](std::unique_ptr<TweenState>& tween) {
    if (!tween) return true;
    if (!tween->killed) return false;
    Unregister(*tween);
    return true;
  });
  for (auto& tween : joining_) running_.push_back(std::move(tween));
  joining_.clear();
}

}  // namespace engine
