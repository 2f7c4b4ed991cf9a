// The automatic graphics tier: starts at the top, watches how long a race's frames take and steps
// down a tier when they stay over the frame budget; steps up again only between races.
#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/GraphicsTier.h"

namespace engine {

struct AutoTierRules {
  double budgetMs = 1000.0 / 60.0;  ///< a frame at 60 frames a second
  double windowSeconds = 2.0;     ///< the 90th percentile is taken over the frames of this many last seconds
  double minWindowSeconds = 1.0;  ///< seconds of frames needed before the percentile counts
  double overSeconds = 2.0;       ///< a percentile over budget this long steps down one tier
  /// Between races: a race whose frames' 90th percentile stayed under this share of the budget, with
  /// no step down, steps up one tier (never above the tier it started at).
  double stepUpShare = 0.5;
};

/// A tier change and the 90th percentile of frame times (ms) it was decided on.
struct TierChange {
  GraphicsTier tier;
  double p90Ms;
};

/// Pure bookkeeping: it is told the frames and the race's start and end, and answers with changes;
/// setting the renderer's tier is the caller's. Frames count only between StartRace and EndRace,
/// so a countdown, a menu or a loading scene never changes the tier.
class AutoTier {
 public:
  explicit AutoTier(GraphicsTier start = GraphicsTier::High, AutoTierRules rules = {});

  GraphicsTier tier() const { return tier_; }
  bool watching() const { return watching_; }

  /// The race is on (after its countdown): frames from now on are watched.
  void StartRace();
  /// One drawn frame of the race: `ms` of work, at `seconds` on a clock that runs with the game's
  /// real time. Returns the step down this frame decided, if any.
  std::optional<TierChange> AddFrame(double ms, double seconds);
  /// The race is over (or left): frames are no longer watched. Returns the step up, if the race
  /// ran well within the budget.
  std::optional<TierChange> EndRace();

  /// The 90th percentile (nearest rank) of `ms`; 0 for none.
  static double Percentile90(std::vector<double> ms);

 private:
  AutoTierRules rules_;
  GraphicsTier ceiling_;
  GraphicsTier tier_;
  bool watching_ = false;
  std::deque<std::pair<double, double>> window_;  // (seconds, ms), oldest first
  std::optional<double> overSince_;
  std::vector<double> raceFrames_;  // every frame of this race at the current tier
  bool steppedDown_ = false;
};

}  // namespace engine
