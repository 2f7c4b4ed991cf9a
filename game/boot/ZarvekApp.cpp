#include "boot/ZarvekApp.h"

#include "boot/BootSettings.h"
#include "boot/SdkBoot.h"
#include "sdk/Zarvek.h"

namespace boot {

sdk::ZarvekConfig ZarvekApp::MakeConfig() {
  sdk::ZarvekConfig config;
  // The Android key goes out on every platform; ad unit ids and the attribution key stay as preset.
  config.appKey = BootSettings::AppKeyAndroid();
  config.analyticsGameKey = BootSettings::AnalyticsGameKey();
  config.analyticsGameSecret = BootSettings::AnalyticsGameSecret();
  // The preset stays unless the run names another key.
  if (auto key = BootSettings::AttributionKeyOverride()) config.attributionApiKey = *key;
  return config;
}

void ZarvekApp::init() {
  SdkBoot::InitCrashReporting();
  BootSettings::CheckShapes();
  sdk::Zarvek::init(MakeConfig());
  sdk::Zarvek::showBanner();
}

}  // namespace boot
