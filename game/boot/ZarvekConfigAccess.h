// The game settings of the SDK's remote configuration as the game reads them, kept within bounds
// whatever the remote document holds.
#pragma once

namespace boot {

class ZarvekConfigAccess {
 public:
  /// Seconds before the retry offer's no-thanks button shows, 0 … 100. Read anew on every call, so a
  /// configuration that arrives later is used from then on.
  static int GetLevelRetryNoThanksDelay();
  /// Seconds before the rate-us popup's close button shows, 0 … 100. Read anew on every call.
  static int GetAndroidRatePopupCloseDelay();
};

}  // namespace boot
