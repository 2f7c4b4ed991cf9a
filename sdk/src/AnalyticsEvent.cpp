/*
 * Fills one flat record from the caller's arguments, the device information, the configuration and
 * the level and currencies kept in the engine service, then passes it to the events library. The
 * level methods store their level before reporting, because Report copies it from the service into
 * the record.
 */
#include "AnalyticsEvent.h"

#include "RuntimeInfoManager.h"
#include "SdkServices.h"
#include "sdk/RemoteConfig.h"
#include "sdk/Zarvek.h"

namespace sdk {

AnalyticsEvent& AnalyticsEvent::Get() { return engine::Engine::Get().Service<AnalyticsEvent>(); }

void AnalyticsEvent::Report(const std::string& event, int param1, int param2, const std::string& extra) {
  const RuntimeInfo* info = Zarvek::runtimeInfo();
  // The report is dropped here, but a level stored just before by LevelStarted or its siblings
  // stays and marks later records.
  if (!info) return;
  const AnalyticsEvent& state = Get();
  AnalyticsRecord record;
  record.appKey = Zarvek::config().appKey;
  record.idfa = info->idfa;
  record.deviceId = info->idfv;
  record.deviceOs = info->deviceOs;
  record.deviceName = info->deviceModel;
  record.appVersion = info->version;
  record.segment = Zarvek::remoteConfig().runtime.segment;
  record.event = event;
  record.param1 = param1;
  record.param2 = param2;
  record.extra = extra;
  record.level = state.level;
  record.scurrency = state.scurrency;
  record.hcurrency = state.hcurrency;
  SdkServices::Get().events().TrackFull(record);
}

void AnalyticsEvent::LevelStarted(int level) {
  Get().level = level;
  Report("level_started");
}

void AnalyticsEvent::LevelCompleted(int level, int score) {
  Get().level = level;
  Report("level_completed", score);
}

void AnalyticsEvent::LevelFailed(int level, int score) {
  Get().level = level;
  Report("level_failed", score);
}

// The stage number is not sent: the record has no field for it, and the level goes in param1.
void AnalyticsEvent::StageStarted(int /*stage*/, int level) { Report("stage_started", level); }
// The stored level is not touched: after LevelStarted(4), StageCompleted(2, 7) sends param1 = 7 in
// a record whose level is 4.
void AnalyticsEvent::StageCompleted(int /*stage*/, int level) { Report("stage_completed", level); }
void AnalyticsEvent::StageFailed(int /*stage*/, int level) { Report("stage_failed", level); }
void AnalyticsEvent::Item(const std::string& item) { Report("item", 0, 0, item); }

}  // namespace sdk
