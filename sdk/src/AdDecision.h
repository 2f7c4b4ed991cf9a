// Why one placement request showed an advertisement or did not: the rule that decided and the
// figures it compared. The advertising core makes one per request; the ad log keeps them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace sdk {

struct AdDecision {
  std::string placement;
  std::string kind;  ///< "interstitial", "rewarded" or "banner"
  bool shown = false;
  /// The rule that decided: first_minute, cooldown_after_interstitial, cooldown_after_reward,
  /// period_limit, forced_impression, no_fill, not_loaded, no_consent, banner_delay,
  /// rate_us_not_seen, disabled, or shown (nothing held it back).
  std::string reason = "shown";
  /// What "disabled" stands for (the pacing report: "ads_off", "ads_place_not_found", …).
  std::string detail;
  std::string group;
  /// The deciding rule's own figure (seconds, impressions or requests); -1 for none.
  long long limit = -1;
  // What the pacing compared, as far as it got; -1 where it did not look.
  long long sinceStart = -1;         ///< seconds since the core became ready (banner: since start)
  long long sinceInterstitial = -1;  ///< seconds since the last interstitial
  long long sinceReward = -1;        ///< seconds since the last earned reward
  long long periodCount = -1;        ///< impressions in the group's period
  long long periodLimit = -1;
  long long requests = -1;  ///< the group's counted requests (forced impressions)

  /// The record as the trace and the log write it: only the figures that were looked at.
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json json;
    json["placement"] = placement;
    json["kind"] = kind;
    json["shown"] = shown;
    json["reason"] = reason;
    if (!detail.empty()) json["detail"] = detail;
    if (!group.empty()) json["group"] = group;
    const std::pair<const char*, long long> figures[] = {{"limit", limit},
                                                         {"since_start", sinceStart},
                                                         {"since_interstitial", sinceInterstitial},
                                                         {"since_reward", sinceReward},
                                                         {"period_count", periodCount},
                                                         {"period_limit", periodLimit},
                                                         {"requests", requests}};
    for (const auto& [name, value] : figures)
      if (value >= 0) json[name] = value;
    return json;
  }
};

}  // namespace sdk
