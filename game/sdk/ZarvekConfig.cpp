#include "sdk/ZarvekConfig.h"

#include "engine/platform/Options.h"

// The preset attribution key is build configuration (THRUSTERCUP_ATTRIBUTION_API_KEY).
#ifndef THRUSTERCUP_ATTRIBUTION_API_KEY
#define THRUSTERCUP_ATTRIBUTION_API_KEY ""
#endif

namespace sdk {

ZarvekConfig::ZarvekConfig()
    : attributionApiKey(engine::Options::Get("attribution-key", THRUSTERCUP_ATTRIBUTION_API_KEY)) {}

}  // namespace sdk
