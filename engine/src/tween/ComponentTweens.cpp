// The timed calls and float tweens a component makes for itself, bound to it as their target.
#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween Component::After(float seconds, std::function<void()> callback) {
  return Tweens::DelayedCall(seconds, std::move(callback)).SetTarget(*this);
}

Tween Component::AfterRealtime(float seconds, std::function<void()> callback) {
  return Tweens::DelayedCall(seconds, std::move(callback)).SetRealTime().SetTarget(*this);
}

Tween Component::TweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to,
                            float duration) {
  return Tweens::Float(std::move(getter), std::move(setter), to, duration).SetTarget(*this);
}

}  // namespace engine
