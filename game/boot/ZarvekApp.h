// The game's hand-over to the publisher SDK: the advertisement placement names and the start-up call.
#pragma once

#include "sdk/ZarvekConfig.h"

namespace boot {

class ZarvekApp {
 public:
  /// The interstitial after a won stage.
  static constexpr const char* AD_INTERSTITIAL_LEVEL_COMPLETED = "ad_interstitial_stage_completed";
  /// The interstitial after a lost stage.
  static constexpr const char* AD_INTERSTITIAL_LEVEL_FAILED = "ad_interstitial_stage_failed";
  /// The rewarded advertisement of the retry offer.
  static constexpr const char* AD_VIDEO_RETRY = "ad_rewarded_retry_round";

  /// Once, at application start, before the first scene is loaded, with the SDK's ports already
  /// plugged in (SdkBoot::Start does both): crash reporting, the configuration record, the SDK's
  /// init, the banner request.
  static void init();

  /// The configuration record init hands over: the SDK's defaults with the build's keys.
  static sdk::ZarvekConfig MakeConfig();
};

}  // namespace boot
