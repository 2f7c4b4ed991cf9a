// Measures whether a player could see their racer during a race: on screen, big enough, and not
// hidden behind a bot or an interface panel for long. Runs beside the autopilot and reports one
// trace event a race, which scripts/playtest turns into its player_visible column.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

/// From race start to the player's finish, every frame: the followed object (the player's racer,
/// or its ragdoll after a crash) is projected with the main camera. A frame counts as visible
/// when the racer is on screen, at least kMinHeightPoints tall (in points of a 960-point-tall
/// view), and not part of a stretch of more than kMostCoveredFrames frames in which a bot in
/// front of it or an opaque interface panel hides most of it. At the finish it traces
/// "player_view" {frames, visible, share, offscreen, small, covered}.
class PlayerViewMeter {
 public:
  static constexpr float kMinHeightPoints = 40;
  static constexpr int kMostCoveredFrames = 30;  // 0.5 s

  explicit PlayerViewMeter(engine::Engine& engine);
  ~PlayerViewMeter();
  PlayerViewMeter(const PlayerViewMeter&) = delete;
  PlayerViewMeter& operator=(const PlayerViewMeter&) = delete;

  /// One look after a frame (before its input is collected for the next).
  void Step();

 private:
  enum class Seen { Visible, Offscreen, Small, Covered };
  Seen Look() const;
  void EndCoveredStretch();
  void Report();

  engine::Engine& engine_;
  int hook_ = 0;
  engine::ObjectId stage_;
  bool racing_ = false;
  bool reported_ = false;
  int64_t frames_ = 0, visible_ = 0, offscreen_ = 0, small_ = 0, covered_ = 0;
  int64_t coveredRun_ = 0;  // frames of the current stretch hidden behind something
};

}  // namespace app
