// How long drawn frames took to make, for the automatic graphics tier.
#pragma once

#include <optional>

namespace engine {

/// Where frame costs come from: the window loop's measurements, or a test's fake.
class FrameCostSource {
 public:
  virtual ~FrameCostSource() = default;
  /// The work in milliseconds of the frame drawn last, once; nothing when no frame was drawn since
  /// the last call.
  virtual std::optional<double> TakeFrameMs() = 0;
};

/// The window loop's measurements: each loop turn that draws, from its start to the end of its
/// frames (updates, drawing, presenting), without the wait for the next frame's time. Headless and
/// screenshot runs run on the virtual clock and never report, so they never change a tier.
class WindowFrameCosts final : public FrameCostSource {
 public:
  static WindowFrameCosts& Get();
  /// Called by the window loop after each turn that drew.
  void Report(double ms) { last_ = ms; }
  std::optional<double> TakeFrameMs() override {
    const std::optional<double> taken = last_;
    last_.reset();
    return taken;
  }

 private:
  std::optional<double> last_;
};

}  // namespace engine
