// The desktop's platform services: what SDL says the system is, links opened by the system.
#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

PlatformKind DesktopPlatformServices::kind() const {
  const char* name = SDL_GetPlatform();
  if (std::strcmp(name, "Android") == 0) return PlatformKind::Android;
  if (std::strcmp(name, "iOS") == 0) return PlatformKind::Ios;
  return PlatformKind::Desktop;
}

bool DesktopPlatformServices::OpenUrl(const std::string& url) {
  // SDL hands the link to the system's opener directly (no shell to interpret it).
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  LogWarning("platform: could not open \"", url, "\": ", SDL_GetError());
  return false;
}

std::unique_ptr<PlatformServices> Platform::MakeSystemServices() {
  return std::make_unique<DesktopPlatformServices>();
}

}  // namespace engine
