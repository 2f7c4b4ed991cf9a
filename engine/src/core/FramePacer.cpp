#include "engine/core/FramePacer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

FramePacer::FramePacer() : FramePacer(Settings{}) {}

FramePacer::FramePacer(Settings settings) : settings_(settings) {
  // A pacer that could never run a frame, or never catch up one, would stop the game.
  settings_.frameSeconds = settings_.frameSeconds > 0 ? settings_.frameSeconds : 1.0 / 60.0;
  settings_.maxCatchUpFrames = std::max(1, settings_.maxCatchUpFrames);
  settings_.tolerance = std::clamp(settings_.tolerance, 0.0, settings_.frameSeconds * 0.5);
}

int FramePacer::Advance(double wallSeconds, long long limit) {
  const double step = settings_.frameSeconds;
  pending_ += std::isfinite(wallSeconds) ? std::max(0.0, wallSeconds) : 0.0;
  const int due = int(std::floor((pending_ + settings_.tolerance) / step));
  if (due <= 0) return 0;
  int run = due;
  pending_ -= due * step;
  const long long most = limit == kNoLimit ? settings_.maxCatchUpFrames
                                           : std::clamp<long long>(limit, 0, settings_.maxCatchUpFrames);
  if (due > most) {
    // Time lost to a stall is dropped, with the part of a frame that was already on its way.
    run = int(most);
    dropped_ += (due - run) * step + std::max(0.0, pending_);
    pending_ = std::min(pending_, 0.0);
  }
  frames_ += run;
  return run;
}

int FramePacer::RunDueFrames(Engine& engine, double wallSeconds, long long limit) {
  const int run = Advance(wallSeconds, limit);
  for (int i = 0; i < run; ++i) {
    if (i + 1 < run)
      engine.TickUndrawn(settings_.frameSeconds);
    else
      engine.Tick(settings_.frameSeconds);
  }
  return run;
}

double FramePacer::SecondsUntilNextFrame() const {
  return std::max(0.0, settings_.frameSeconds - settings_.tolerance - pending_);
}

}  // namespace engine
