// The configuration record the game hands to the SDK at start-up.
#pragma once

#include <string>

namespace sdk {

struct ZarvekConfig {
  std::string appKey;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string attributionApiKey;
  std::string analyticsGameKey;
  std::string analyticsGameSecret;

  /// Empty ad unit ids and analytics keys; the attribution key preset by the build.
  ZarvekConfig();
};

}  // namespace sdk
