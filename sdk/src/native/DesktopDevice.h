// Device information on desktop: the build's version, the OS and machine from the kernel, the
// language from the locale environment, random installation ids, no advertising identifier. The web
// build asks the browser instead (web/DesktopDevice.cpp: user agent, language, online flag).
#pragma once

#include "sdk/SdkPorts.h"

namespace sdk::native {

class DesktopDevice final : public DeviceSource {
 public:
  explicit DesktopDevice(std::string appVersion) : appVersion_(std::move(appVersion)) {}

  std::string AppVersion() override { return appVersion_; }
  /// "Android" or "iOS" under "--platform", else the kernel's name and release ("Linux 6.1.0").
  std::string OperatingSystem() override;
  /// "PC x86_64": a desktop has no model name worth sending.
  std::string Model() override;
  /// LANGUAGE's first entry, else LC_ALL, LC_MESSAGES, LANG ("de_DE.UTF-8"); "en" for C/POSIX.
  std::string SystemLanguage() override;
  /// A version 4 UUID from the system's entropy source.
  std::string NewInstallationId() override;
  /// Desktop has no advertising identifier: refused at once.
  bool RequestAdvertisingId(std::function<void(const std::string&)> answer) override;
  /// True when a network interface other than loopback is up with an address.
  bool NetworkReachable() override;

 private:
  std::string appVersion_;
};

}  // namespace sdk::native
