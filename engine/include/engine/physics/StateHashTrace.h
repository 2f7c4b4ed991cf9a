// The `state_hash` trace event: a digest of every rigid body, every few frames, to compare runs by.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

/// Writes `state_hash` {"hash": 16 hex digits, "bodies": count} to the run trace at the end of every
/// frame whose number is a multiple of the interval, from the active scene's PhysicsWorld::StateHash
/// (0 bodies and a hash of 0 when the scene has none). Two runs with the same seed
/// and input give the same lines; the first frame where they differ shows where a run went its own
/// way. Off (interval 0) until set; made with `engine.Service<StateHashTrace>()`.
class StateHashTrace final : public EngineService {
 public:
  explicit StateHashTrace(Engine& engine);
  ~StateHashTrace() override;
  StateHashTrace(const StateHashTrace&) = delete;
  StateHashTrace& operator=(const StateHashTrace&) = delete;

  /// Frames between events, ≥ 0; 0 turns the events off. `--state-hash-every N` sets it.
  void SetInterval(int frames);
  int interval() const { return interval_; }

 private:
  Engine& engine_;
  int hookId_ = 0;
  int interval_ = 0;
};

}  // namespace engine
