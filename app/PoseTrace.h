// The `pose` trace event: where every racer is, every few frames, so a test or a bug report can see
// where a racer went.
#pragma once

#include "engine/core/Engine.h"

namespace app {

/// Writes `pose` {"name", "x", "z"} for every racer of the race controller's lists (world position,
/// to 1e-3) at the end of every frame whose number is a multiple of the interval. The name is the
/// racer's display name, or its object's name where it has none (the player's racer). Off (interval
/// 0) until set; `--trace-poses N` (on the web `trace-poses=N`) sets it.
class PoseTrace final : public engine::EngineService {
 public:
  explicit PoseTrace(engine::Engine& engine);
  ~PoseTrace() override;
  PoseTrace(const PoseTrace&) = delete;
  PoseTrace& operator=(const PoseTrace&) = delete;

  void SetInterval(int frames);

 private:
  engine::Engine& engine_;
  int hookId_ = 0;
  int interval_ = 0;
};

}  // namespace app
