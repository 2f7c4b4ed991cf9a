// The platform ports the SDK runs on, the run's settings, its clock and its random numbers, for the
// current engine.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "sdk/SdkPorts.h"
#include "sdk/SdkSettings.h"
#include "sdk/mediation/MediationSdk.h"

namespace sdk {

class SdkServices final : public engine::EngineService {
 public:
  explicit SdkServices(engine::Engine& engine);
  ~SdkServices() override;

  /// The current engine's instance.
  static SdkServices& Get();

  /// Replaces the ports and the settings; a port left empty does nothing (HTTP fails at once,
  /// files are absent). Call before Zarvek::init.
  void Install(SdkPlatform platform, SdkSettings settings);

  const SdkSettings& settings() const { return settings_; }

  HttpClient& http() { return *platform_.http; }
  FileStore& files() { return *platform_.files; }
  EventSink& events() { return *platform_.events; }
  NativeCalls& native() { return *platform_.native; }
  DeviceSource& device() { return *platform_.device; }
  CrashReports& crashes() { return *platform_.crashes; }
  MediationSdk& mediation() { return *platform_.mediation; }
  PromotionLibrary& promotion() { return *platform_.promotion; }

  /// Whole seconds since 1970-01-01 UTC, moving with the engine's real-time clock (virtual in
  /// headless runs and tests). The starting point is the settings' epoch when given, otherwise
  /// the system clock once, at the first call.
  long long Timestamp();
  /// Uniform integer in [min, max], both ends included; seeded by the settings' seed.
  long long RandomBetween(long long min, long long max);

  /// The data folder's file "/name".
  std::string DataFile(const std::string& name);

 private:
  engine::Engine& engine_;
  SdkPlatform platform_;
  SdkSettings settings_;
  bool epochSet_ = false;
  long long epoch_ = 0;
  std::mt19937_64 random_;
};

}  // namespace sdk
