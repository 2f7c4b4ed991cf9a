#include "sdk/Utils.h"

#include "engine/core/Time.h"
#include "sdk/SdkServices.h"

namespace sdk {

long long Utils::currentTimestamp() { return SdkServices::Get().Timestamp(); }

double Utils::AppTime() { return engine::Time::State().unscaledTime; }

}  // namespace sdk
