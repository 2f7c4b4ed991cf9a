// Physics stages shared by the physics tests and benchmarks: racers driven round a ring of track
// boxes through trigger gates, past walls moved by their transforms, one of them holding an
// eight-body ragdoll; and the same racers on a track nested as templates nest their pieces.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace scenarios {

/// A racer of the ring stages: moved along the ring by MovePosition at 20 m/s, counting what it meets.
class RingRacer : public engine::Behaviour<RingRacer> {
 public:
  float angle = 0;    ///< radians round the ring
  float lateral = 0;  ///< metres from the lane's centre line
  int triggers = 0;
  int hits = 0;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};

/// The reference stage: a ring of 150 static track boxes (a ramp every tenth), 40 trigger gates,
/// 4 walls sliding across the lane, `racers` racers in rows of six, and the ragdoll on the first.
void BuildRingStage(engine::Scene& scene, int racers);
/// 584 colliders on stage, segment, group and part objects five levels deep (turned and scaled at
/// each level, boosters as triggers, posts tagged "Wall"), `racers` racers and the ragdoll.
void BuildNestedStage(engine::Scene& scene, int racers);

/// What the racers of a ring stage did, to tell that a run went as it should.
struct RingStats {
  int racers = 0;
  int triggers = 0;  ///< gates (or boosters) met, all racers together
  float lowestRacerY = std::numeric_limits<float>::max();
  float riderHeight = -1;  ///< the ragdoll's pelvis; -1 without one
};
RingStats MeasureRing(const engine::Scene& scene);

}  // namespace scenarios
