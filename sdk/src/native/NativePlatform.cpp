/*
 * Assembles the desktop implementations behind the SDK's ports, with event outbox and crash
 * reports sharing one data folder. A refused collector address turns sending off, while records
 * are still stored.
 */
#include "sdk/native/NativePlatform.h"

#include "Utils.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "native/CrashReportFolder.h"
#include "native/DataFolderFiles.h"
#include "native/DesktopDevice.h"
#include "native/EventsLibrary.h"
#include "native/NetHttpClient.h"
#include "native/TracedNativeCalls.h"

namespace sdk::native {

std::string NativePlatform::CollectorBase(const std::string& base) {
  if (base.empty() || Utils::IsAllowedEndpoint(base)) return base;
  engine::LogWarning(
      "events: the collector ", Utils::ClipForLog(base),
      " is refused (https only, http only to 127.0.0.1, [::1] or localhost); records stay in the outbox");
  return "";
}

SdkPlatform NativePlatform::Make(const SdkSettings& settings, const std::string& appVersion) {
  const std::string folder = engine::DataFolder::Path();
  SdkPlatform platform;
  platform.http = std::make_unique<NetHttpClient>(settings.paceNetworkToWallClock);
  platform.files = std::make_unique<DataFolderFiles>();
  EventsLibrary::Settings events;
  events.outboxPath = folder + kOutboxName;
  // The path is joined without a separator, so the base has to bring its own trailing slash. An
  // empty collectorUrl makes EventsLibrary's Pump return before any batch.
  if (const std::string base = CollectorBase(settings.collectorBase); !base.empty())
    events.collectorUrl = base + "events";
  // The constructor tidies the outbox and hooks into the current engine, so without an engine by
  // now nothing is sent.
  platform.events = std::make_unique<EventsLibrary>(std::move(events));
  platform.native = std::make_unique<TracedNativeCalls>();
  platform.device = std::make_unique<DesktopDevice>(appVersion);
  platform.crashes = std::make_unique<CrashReportFolder>(folder);
  return platform;
}

}  // namespace sdk::native
