// The publisher's native libraries on desktop: nothing to call, so every call goes to the trace
// ("native_call"), where QA sees that the SDK made it. Keys and the secret are never written.
#pragma once

#include "sdk/SdkPorts.h"

namespace sdk::native {

class TracedNativeCalls final : public NativeCalls {
 public:
  void InitAnalyticsService(const std::string& gameKey, const std::string& gameSecret,
                            const std::string& appVersion) override;
  void AverageFpsDesignEvent(int fps) override;
  void SocialPing() override;
  void UpdateAdNetworkSettings() override;
  void ShowNativeRateDialog() override;
  void InitAttribution(const std::string& apiKey) override;
};

}  // namespace sdk::native
