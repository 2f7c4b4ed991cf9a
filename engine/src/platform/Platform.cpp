/*
 * Answers which platform the program runs on and opens links through a replaceable services
 * object. Both live in one shared state: services are made on first use unless some were set
 * before, and an override changes only the reported kind, not who opens links. A link passes the
 * trace, then the allow list, then the services. Recording services keep the links in a list
 * instead of opening them, and OpenedUrls reads that list back.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Options.h"

#ifndef THRUSTERCUP_APP_ID
#error "THRUSTERCUP_APP_ID must come from the build configuration"
#endif

namespace engine {

namespace {

// Null services mean none have been made yet; an empty override means the services are asked for
// the kind.
struct PlatformState {
  std::unique_ptr<PlatformServices> services;
  std::optional<PlatformKind> override;
};

PlatformState& State() {
  static PlatformState state;
  return state;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Implementations

bool RecordingPlatformServices::OpenUrl(const std::string& url) {
  opened_.push_back(url);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Platform

bool Platform::IsAndroid() { return kind() == PlatformKind::Android; }
bool Platform::IsIos() { return kind() == PlatformKind::Ios; }

// With an override set, the services are not touched, so asking for the kind does not create them.
PlatformKind Platform::kind() {
  const auto& override = State().override;
  return override ? *override : services().kind();
}

void Platform::OverrideKind(PlatformKind kind) { State().override = kind; }
void Platform::ClearOverride() { State().override.reset(); }

// False only for an unknown --platform name; the match ignores case. --headless takes effect first
// and on its own, so it holds even when the name is refused.
bool Platform::InitFromOptions() {
  if (Options::Has("headless")) UseRecordingServices();
  if (!Options::Has("platform")) return true;
  const std::string name = Lower(Options::Get("platform"));
  if (name == "android")
    OverrideKind(PlatformKind::Android);
  else if (name == "ios")
    OverrideKind(PlatformKind::Ios);
  else if (name == "desktop")
    OverrideKind(PlatformKind::Desktop);
  else {
    LogError("platform: --platform \"", Options::Get("platform"), "\" is not android, ios or desktop");
    return false;
  }
  return true;
}

std::string Platform::ApplicationId() { return THRUSTERCUP_APP_ID; }

bool Platform::IsAllowedUrl(const std::string& url) {
  // Whitespace and control characters have no business in a link and are how argument and header
  // injections start; refuse them outright.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
    return false;
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string scheme = Lower(url.substr(0, colon));
  const std::string rest = url.substr(colon + 1);
  // Web links need two slashes and then a character that is not a slash, so one with an empty host
  // is refused. A market link only needs something after the colon. The scheme was lowered above,
  // so its case does not matter.
  if (scheme == "http" || scheme == "https")
    return rest.size() > 2 && rest.rfind("//", 0) == 0 && rest[2] != '/';
  if (scheme == "market") return !rest.empty();
  return false;
}

bool Platform::OpenUrl(const std::string& url) {
  // Traced before the check, so refused links appear in the trace too.
  trace::Write("open_url", {{"url", url}});
  if (!IsAllowedUrl(url)) {
    LogWarning("platform: refused to open \"", url, "\": only http, https and market links open");
    return false;
  }
  return services().OpenUrl(url);
}

// Destroys the previous services, along with any links they recorded, so references from
// services() or OpenedUrls() must not be kept across this call. Passing null makes the next
// services() call create the system's own.
void Platform::SetServices(std::unique_ptr<PlatformServices> services) {
  State().services = std::move(services);
}

void Platform::UseRecordingServices() { SetServices(std::make_unique<RecordingPlatformServices>()); }

PlatformServices& Platform::services() {
  auto& services = State().services;
  if (!services) services = MakeSystemServices();
  return *services;
}

// Gives an empty list when the current services are not the recording kind.
const std::vector<std::string>& Platform::OpenedUrls() {
  static const std::vector<std::string> none;
  const auto* recording = dynamic_cast<const RecordingPlatformServices*>(&services());
  return recording ? recording->openedUrls() : none;
}

}  // namespace engine
