/*
 * Answers the SDK's questions about the device from the kernel, the environment and the list of
 * network interfaces. Nothing is cached here, so each call asks again, and a failed query gives a
 * fixed fallback instead of an error.
 */
#include "native/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <cstdlib>

#include "engine/platform/Platform.h"

namespace sdk::native {

namespace {
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // A string must not be built from null, so an unset variable reads as empty.
  return value ? value : "";
}
}  // namespace

std::string DesktopDevice::OperatingSystem() {
  switch (engine::Platform::kind()) {
    case engine::PlatformKind::Android:
      return "Android";
    case engine::PlatformKind::Ios:
      return "iOS";
    case engine::PlatformKind::Desktop:
      break;
  }
  utsname name{};
  if (uname(&name) != 0) return "Desktop";
  return std::string(name.sysname) + " " + name.release;
}

std::string DesktopDevice::Model() {
  utsname name{};
  if (uname(&name) != 0) return "PC";
  return std::string("PC ") + name.machine;
}

std::string DesktopDevice::SystemLanguage() {
  std::string language = Environment("LANGUAGE");
  // "de:en" gives "de"; a list that starts with a colon gives nothing, and the locale variables
  // are tried next.
  language = language.substr(0, language.find(':'));
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!language.empty()) break;
    language = Environment(name);
  }
  // The prefix test also catches forms such as "C.UTF-8".
  if (language.empty() || language == "C" || language.rfind("C.", 0) == 0 || language == "POSIX") return "en";
  return language;
}

std::string DesktopDevice::NewInstallationId() { return RandomInstallationId(); }

// False means the callback is dropped and will not be called.
bool DesktopDevice::RequestAdvertisingId(std::function<void(const std::string&)>) { return false; }

bool DesktopDevice::NetworkReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
    const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
    const bool loopback = entry->ifa_flags & IFF_LOOPBACK;
    // An interface may have no address at all, so the pointer is tested before its family is read.
    const bool addressed =
        entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    reachable = up && !loopback && addressed;
  }
  freeifaddrs(list);
  return reachable;
}

}  // namespace sdk::native
