#include "native/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <random>

#include "engine/platform/Platform.h"

namespace sdk::native {

namespace {
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

std::string DesktopDevice::OperatingSystem() {
  switch (engine::Platform::kind()) {
    case engine::PlatformKind::Android: return "Android";
    case engine::PlatformKind::Ios: return "iOS";
    case engine::PlatformKind::Desktop: break;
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
  language = language.substr(0, language.find(':'));
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!language.empty()) break;
    language = Environment(name);
  }
  if (language.empty() || language == "C" || language.rfind("C.", 0) == 0 || language == "POSIX") return "en";
  return language;
}

std::string DesktopDevice::NewInstallationId() {
  std::random_device entropy;
  std::mt19937_64 random((uint64_t(entropy()) << 32) ^ entropy());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    int digit = int(random() & 15);
    if (i == 12) digit = 4;                // version 4: random
    if (i == 16) digit = 8 | (digit & 3);  // the variant of RFC 4122
    id += kHex[digit];
  }
  return id;
}

bool DesktopDevice::RequestAdvertisingId(std::function<void(const std::string&)>) { return false; }

bool DesktopDevice::NetworkReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
    const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
    const bool loopback = entry->ifa_flags & IFF_LOOPBACK;
    const bool addressed = entry->ifa_addr &&
                           (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    reachable = up && !loopback && addressed;
  }
  freeifaddrs(list);
  return reachable;
}

}  // namespace sdk::native
