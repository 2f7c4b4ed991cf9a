// The browser's platform services: a phone's browser is told apart by its user agent (so the store
// links and the per-platform settings follow the phone), and links open in a new tab.
#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

// clang-format off
EM_JS(int, thrustercup_platform_from_agent, (), {
  const agent = navigator.userAgent || "";
  if (/Android/i.test(agent)) return 1;
  // iPadOS reports itself as a Mac; only a touch screen tells them apart.
  if (/iPhone|iPad|iPod/i.test(agent) || (/Macintosh/.test(agent) && navigator.maxTouchPoints > 1)) return 2;
  return 0;
});

EM_JS(int, thrustercup_open_link, (const char* url), {
  // With noopener the browser returns null even when the tab opened; only an exception is a refusal.
  try {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace engine {

namespace {

class BrowserPlatformServices final : public PlatformServices {
 public:
  PlatformKind kind() const override {
    switch (thrustercup_platform_from_agent()) {
      case 1:
        return PlatformKind::Android;
      case 2:
        return PlatformKind::Ios;
      default:
        return PlatformKind::Desktop;
    }
  }
  bool OpenUrl(const std::string& url) override { return thrustercup_open_link(url.c_str()) != 0; }
};

}  // namespace

std::unique_ptr<PlatformServices> Platform::MakeSystemServices() {
  return std::make_unique<BrowserPlatformServices>();
}

}  // namespace engine
