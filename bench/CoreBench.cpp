// Frame-loop cost: one tick of a scene with many active components.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// The callbacks do next to nothing, so the time measured is mostly the loop reaching 2,000
// components.
class Spinner : public engine::Behaviour<Spinner> {
 public:
  void Update() override { angle += 1.0f; }
  void FixedUpdate() override { steps += 1; }
  float angle = 0;
  int steps = 0;
};

void BM_FrameTick2000Components(benchmark::State& state) {
  engine::Engine engine;
  engine.scenes().Register("Bench", [](engine::Scene& scene) {
    for (int i = 0; i < 2000; ++i) scene.CreateObject("spinner").AddComponent<Spinner>();
  });
  engine.scenes().Load("Bench");
  // The load is still pending here; these untimed frames let it happen and get first-frame work
  // over before measuring.
  engine.RunFrames(2);
  for (auto _ : state) engine.Tick(1.0 / 60.0);
}
BENCHMARK(BM_FrameTick2000Components)->Unit(benchmark::kMicrosecond);

}  // namespace
