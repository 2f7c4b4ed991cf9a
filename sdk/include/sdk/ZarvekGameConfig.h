// The game's own settings inside the SDK's remote configuration ("game_settings").
#pragma once

namespace sdk {

struct ZarvekGameConfig {
  int none = -1;
  int level_retry_no_thanks_delay = 3;  ///< seconds
  int rate_us_android_delay = 3;        ///< seconds
};

}  // namespace sdk
