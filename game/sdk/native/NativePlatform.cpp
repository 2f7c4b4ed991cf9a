/*
 * Assembles the SDK's ports in one call: each port gets its own newly made component, and the
 * returned struct hands them all to the caller. The collector's address is settled on the way, and
 * without one the events library is still made but gets no address to post to.
 */
#include "sdk/native/NativePlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Options.h"
#include "sdk/Utils.h"
#include "sdk/native/CrashReportFolder.h"
#include "sdk/native/DataFolderFiles.h"
#include "sdk/native/DesktopDevice.h"
#include "sdk/native/EventsLibrary.h"
#include "sdk/native/NetHttpClient.h"
#include "sdk/native/TracedNativeCalls.h"

#ifndef THRUSTERCUP_COLLECTOR_BASE
#define THRUSTERCUP_COLLECTOR_BASE ""
#endif

namespace sdk::native {

std::string NativePlatform::CollectorBase() {
  const std::string base = engine::Options::Get("collector-base", THRUSTERCUP_COLLECTOR_BASE);
  // An empty base returns before the endpoint test, so a run with no collector set logs no
  // warning.
  if (base.empty() || Utils::IsAllowedEndpoint(base)) return base;
  engine::LogWarning("events: the collector ", Utils::ClipForLog(base),
                     " is refused (https only, http only to 127.0.0.1, [::1] or localhost); records stay in the outbox");
  return "";
}

SdkPlatform NativePlatform::Make(const std::string& appVersion) {
  const std::string folder = engine::DataFolder::Path();
  SdkPlatform platform;
  platform.http = std::make_unique<NetHttpClient>(engine::Options::Has("headless"));
  platform.files = std::make_unique<DataFolderFiles>();
  EventsLibrary::Settings events;
  events.outboxPath = folder + kOutboxName;
  // The word is appended with no separator, so a base that is given must already end in a slash.
  if (const std::string base = CollectorBase(); !base.empty()) events.collectorUrl = base + "events";
  platform.events = std::make_unique<EventsLibrary>(std::move(events));
  platform.native = std::make_unique<TracedNativeCalls>();
  platform.device = std::make_unique<DesktopDevice>(appVersion);
  platform.crashes = std::make_unique<CrashReportFolder>(folder);
  return platform;
}

}  // namespace sdk::native
