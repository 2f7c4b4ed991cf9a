// The ghost of the player's best run: records the player's racer through each race and keeps the
// fastest finished run of every track; in a later race on that track a translucent copy of the
// player's rocket rides that run, touching nothing and counted by nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Fresh.h"
#include "ghost/GhostRun.h"

namespace game {

/// On an object of "Main"; does nothing while the "Ghost of your best run" setting is off. From the
/// end of the countdown (RaceStarting) it records the player's position and heading in every
/// LateUpdate until the player's racer finishes; a finish through the gates faster than the stored
/// run is saved (trace "ghost_saved" {track, time, frames}). At the race start a stored run of this
/// track file brings out the rider (trace "ghost_shown" {track, time}), which shows frame n of the
/// run in the n-th LateUpdate of the race and stays at the finish after its last.
class BestRunGhost final : public engine::Behaviour<BestRunGhost> {
 public:
  /// The rider's look: each part of the player's rocket in its own colour moved `fade` of the way
  /// to `tint`, at `opacity` (drawn with the translucent meshes, after the opaque scene).
  glm::vec3 tint{0.7f, 0.88f, 1.0f};
  float fade = 0.5f;
  float opacity = 0.38f;

  void Describe(engine::Fields& f) override;
  void Awake() override;
  void LateUpdate() override;

  /// The rider while it rides this race, else nullptr.
  engine::GameObject* rider() const { return live_.rider.Get(); }
  /// The run the rider rides (nothing when no ghost is out).
  const std::optional<GhostRun>& best() const { return live_.best; }

 private:
  void StartRace();
  void PlayerFinished(bool throughTheFinish);
  void BringOutRider(const engine::GameObject& racer);

  struct Live {
    bool recording = false;
    engine::Ref<engine::GameObject> player;
    std::string track;
    std::string digest;
    double startTime = 0;
    std::vector<GhostFrame> frames;
    std::optional<GhostRun> best;
    engine::Ref<engine::GameObject> rider;
    size_t frame = 0;  ///< LateUpdates since the race started
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
