// A tween of one value through two functions: read the start values, write the eased value.
#pragma once

#include <functional>
#include <utility>

#include "TweenState.h"

namespace engine {

/// Position, rotation, scale, jump and float tweens differ only in what they read and write, so the
/// factories give the two functions (sharing the captured start through their own state).
class PropertyTween final : public TweenState {
 public:
  PropertyTween(std::function<void()> capture, std::function<void(float)> apply)
      : capture_(std::move(capture)), apply_(std::move(apply)) {}

 protected:
  void Capture() override {
    if (capture_) capture_();
  }
  void Apply(float eased) override { apply_(eased); }

 private:
  std::function<void()> capture_;
  std::function<void(float)> apply_;
};

}  // namespace engine
