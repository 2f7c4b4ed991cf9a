// How the built-in test ad network behaves. Times are seconds of application time (they run while
// the game's time stands still). The game's options name each field (see "--help"):
//   ads-init-delay 0.5    ads-load-delay 2     ads-no-fill 0|1     ads-load-fail N (first N loads fail)
//   ads-expire 0 (never)  ads-consent no|yes|unknown (applicability once known)
//   ads-consent-delay 1   ads-consent-status unknown|denied|dnt|whitelist|consented
//   ads-show-time 5 (the rewarded countdown; a closing by itself comes then)
//   ads-no-reward 0|1 (a closing by itself comes before the countdown is over: no reward)
//   ads-auto-close 0|1 (default 1 in headless and screenshot runs, 0 in a window)
//   ads-close-delay 2 (until the close button appears)
//   ads-show-fail 0|1     ads-banner-height 50 (points)
#pragma once

#include "sdk/mediation/MediationSdk.h"

namespace sdk {

struct TestNetworkSettings {
  double initDelay = 0.5;
  double loadDelay = 2;
  bool noFill = false;
  int loadFailures = 0;    ///< the first this-many loads fail
  double expireAfter = 0;  ///< a loaded advertisement expires after this long; 0: never
  ConsentApplicability consentApplies = ConsentApplicability::No;
  double consentDelay = 1;
  ConsentStatus consentStatus = ConsentStatus::Unknown;
  double showTime = 5;    ///< the rewarded countdown
  bool noReward = false;  ///< closing by itself comes before the countdown is over
  /// A shown advertisement closes by itself after showTime. Runs with nobody in front of the
  /// screen need it; a window waits for the person.
  bool autoClose = true;
  double closeDelay = 2;  ///< until the close button appears
  bool showFails = false;
  float bannerHeight = 50;  ///< points
};

}  // namespace sdk
