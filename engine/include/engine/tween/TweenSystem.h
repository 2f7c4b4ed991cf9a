// The engine service that owns every tween and steps them in the frame's tween pass.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class TweenState;

/// Made on the first Tweens call on an engine. Its FramePhase::Animation hook (step 4 of the frame,
/// after the routines) advances every tween in creation order: game-time ones by the frame's scaled
/// delta time, real-time ones by the real delta time. Tweens made during the pass join the next one;
/// killed ones are removed after it, so killing from any callback is safe. A tween whose target
/// was destroyed stops silently; so does one without any target once the scene that was active
/// when it was made has unloaded.
class TweenSystem : public EngineService {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  /// Takes a new top-level tween and returns its serial.
  uint64_t Add(std::unique_ptr<TweenState> tween);
  /// A live tween (top-level or inside a sequence) by serial, or nullptr.
  TweenState* Find(uint64_t serial) const;
  /// Takes a top-level tween out of the running list, for a sequence to own; nullptr when it is
  /// not a running top-level tween.
  std::unique_ptr<TweenState> Detach(uint64_t serial);

  int KillWhere(const std::function<bool(const TweenState&)>& match);
  int ActiveCount() const;

  /// One tween pass; the frame loop calls it.
  void Step(double gameSeconds, double realSeconds);

 private:
  void Unregister(TweenState& tween);
  void Sweep();

  Engine& engine_;
  int hookId_ = 0;
  uint64_t nextSerial_ = 1;
  std::vector<std::unique_ptr<TweenState>> running_;
  std::vector<std::unique_ptr<TweenState>> joining_;  // made during a pass
  std::unordered_map<uint64_t, TweenState*> bySerial_;
  bool stepping_ = false;
};

}  // namespace engine
