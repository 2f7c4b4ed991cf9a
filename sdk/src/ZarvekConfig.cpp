#include "sdk/ZarvekConfig.h"

// The preset attribution key is build configuration (THRUSTERCUP_ATTRIBUTION_API_KEY).
#ifndef THRUSTERCUP_ATTRIBUTION_API_KEY
#define THRUSTERCUP_ATTRIBUTION_API_KEY ""
#endif

namespace sdk {

ZarvekConfig::ZarvekConfig() : attributionApiKey(THRUSTERCUP_ATTRIBUTION_API_KEY) {}

}  // namespace sdk
