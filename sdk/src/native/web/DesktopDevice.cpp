// Device information in a browser: the system from the user agent (or "--platform"), the browser's
// language, the browser's own random UUIDs, its online flag; no advertising identifier.
#include "native/DesktopDevice.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/Platform.h"

// clang-format off
EM_JS(char*, thrustercup_browser_fact, (int which), {
  let text = "";
  if (which === 0) text = navigator.userAgentData && navigator.userAgentData.platform || navigator.platform || "";
  if (which === 1) text = navigator.language || "en";
  if (which === 2) {
    // `randomUUID` exists only in secure contexts such as HTTPS or localhost. The fallback's sum
    // is the string 10000000-1000-4000-8000-100000000000: each 0 and 1 becomes a random hex digit,
    // the 4 stays as the version, and the 8 is XORed with 0 to 3, giving 8 to b.
    if (crypto.randomUUID) text = crypto.randomUUID();
    else text = ([1e7] + -1e3 + -4e3 + -8e3 + -1e11).replace(/[018]/g,
      (c) => (c ^ crypto.getRandomValues(new Uint8Array(1))[0] & 15 >> c / 4).toString(16));
  }
  const length = lengthBytesUTF8(text) + 1;
  const pointer = _malloc(length);
  stringToUTF8(text, pointer, length);
  return pointer;
});

EM_JS(int, thrustercup_browser_online, (), { return navigator.onLine ? 1 : 0; });
// clang-format on

namespace sdk::native {

namespace {
// The script side allocates the text with `_malloc`, so it is owned here and freed once copied.
std::string Fact(int which) {
  char* text = thrustercup_browser_fact(which);
  std::string fact = text;
  std::free(text);
  return fact;
}
}  // namespace

// A phone kind returns a fixed name; otherwise Win32 gives "Web Win32", and an empty fact plain
// "Web".
std::string DesktopDevice::OperatingSystem() {
  switch (engine::Platform::kind()) {
    case engine::PlatformKind::Android:
      return "Android";
    case engine::PlatformKind::Ios:
      return "iOS";
    case engine::PlatformKind::Desktop:
      break;
  }
  const std::string system = Fact(0);
  return system.empty() ? "Web" : "Web " + system;
}

std::string DesktopDevice::Model() { return "Browser"; }

std::string DesktopDevice::SystemLanguage() { return Fact(1); }

// Differs on each call and is not kept here, so a lasting id must be stored by the caller.
std::string DesktopDevice::NewInstallationId() { return Fact(2); }

// The callback is dropped uncalled; false is the only answer.
bool DesktopDevice::RequestAdvertisingId(std::function<void(const std::string&)>) { return false; }

bool DesktopDevice::NetworkReachable() { return thrustercup_browser_online() != 0; }

}  // namespace sdk::native
