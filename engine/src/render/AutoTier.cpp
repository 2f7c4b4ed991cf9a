/*
 * Steps the graphics tier down during a race when frames run slow, and back up after a race that
 * ran well inside the budget. StartRace resets the record, AddFrame feeds it and may drop one
 * tier, and EndRace closes it and may raise one, but not past the tier given at construction.
 * Frames outside StartRace and EndRace are ignored.
 */
#include "engine/render/AutoTier.h"

#include <algorithm>
#include <cmath>

namespace engine {

AutoTier::AutoTier(GraphicsTier start, AutoTierRules rules) : rules_(rules), ceiling_(start), tier_(start) {}

void AutoTier::StartRace() {
  watching_ = true;
  window_.clear();
  overSince_.reset();
  raceFrames_.clear();
  steppedDown_ = false;
}

std::optional<TierChange> AutoTier::AddFrame(double ms, double seconds) {
  if (!watching_) return std::nullopt;
  raceFrames_.push_back(ms);
  window_.emplace_back(seconds, ms);
  while (!window_.empty() && window_.front().first < seconds - rules_.windowSeconds) window_.pop_front();
  if (seconds - window_.front().first < rules_.minWindowSeconds) return std::nullopt;

  std::vector<double> recent;
  recent.reserve(window_.size());
  for (const auto& [at, cost] : window_) recent.push_back(cost);
  const double p90 = Percentile90(std::move(recent));
  if (p90 <= rules_.budgetMs) {
    overSince_.reset();
    return std::nullopt;
  }
  // The p90 must stay over budget for overSeconds without a break; one reading within budget
  // restarts the wait.
  if (!overSince_) overSince_ = seconds;
  if (seconds - *overSince_ < rules_.overSeconds || tier_ == GraphicsTier::Low) return std::nullopt;
  // The frames so far were drawn at the tier just left: the next decision waits for frames of this one.
  tier_ = GraphicsTier(int(tier_) - 1);
  window_.clear();
  overSince_.reset();
  raceFrames_.clear();
  steppedDown_ = true;
  return TierChange{tier_, p90};
}

std::optional<TierChange> AutoTier::EndRace() {
  if (!watching_) return std::nullopt;
  watching_ = false;
  window_.clear();
  overSince_.reset();
  // A race that needed a step down gives no step up, so the tier does not bounce straight back.
  if (steppedDown_ || tier_ == ceiling_ || raceFrames_.empty()) return std::nullopt;
  const double p90 = Percentile90(std::move(raceFrames_));
  raceFrames_.clear();
  if (p90 >= rules_.budgetMs * rules_.stepUpShare) return std::nullopt;
  tier_ = GraphicsTier(int(tier_) + 1);
  return TierChange{tier_, p90};
}

double AutoTier::Percentile90(std::vector<double> ms) {
  if (ms.empty()) return 0;
  // Nearest rank, counted from one: 15 frames give ceil(13.5) = 14, which is index 13 in sorted
  // order.
  const size_t rank = size_t(std::ceil(0.9 * double(ms.size())));
  const auto at = ms.begin() + std::ptrdiff_t(std::max<size_t>(rank, 1) - 1);
  std::nth_element(ms.begin(), at, ms.end());
  return *at;
}

}  // namespace engine
