// The draw pass of every active particle system, registered while the engine has particle systems.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Billboards.h"

namespace engine {

/// Made by the first enabled ParticleSystem; draws all of them at kRenderParticles.
class ParticlePass final : public EngineService {
 public:
  explicit ParticlePass(Engine& engine);
  ~ParticlePass() override;
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  /// 1, 2, 3... for the systems of this engine that pick their own random stream, in the order
  /// they first wake: the same on every run of the same game.
  uint64_t NextStreamNumber() { return ++streams_; }

 private:
  void Draw();

  uint64_t streams_ = 0;
  int passId_ = 0;
  std::vector<Billboard> alpha_;
  std::vector<Billboard> additive_;
  std::vector<float> depth_;
  std::vector<size_t> order_;
};

}  // namespace engine
