#include "boot/ZarvekConfigAccess.h"

#include <algorithm>

#include "sdk/Zarvek.h"

namespace boot {

namespace {
constexpr int kMaxDelay = 100;  // seconds; a remote typo must not lock a button away for good
}

int ZarvekConfigAccess::GetLevelRetryNoThanksDelay() {
  return std::clamp(sdk::Zarvek::gameConfig().level_retry_no_thanks_delay, 0, kMaxDelay);
}

int ZarvekConfigAccess::GetAndroidRatePopupCloseDelay() {
  return std::clamp(sdk::Zarvek::gameConfig().rate_us_android_delay, 0, kMaxDelay);
}

}  // namespace boot
