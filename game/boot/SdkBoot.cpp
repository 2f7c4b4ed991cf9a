#include "boot/SdkBoot.h"

#include <cstdlib>

#include "boot/BootSettings.h"
#include "boot/EmbeddedResources.h"
#include "boot/ZarvekApp.h"
#include "core/GameSuspension.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/DataFolder.h"
#include "sdk/SdkHooks.h"
#include "sdk/Zarvek.h"
#include "sdk/ZarvekUI.h"
#include "sdk/mediation/TestNetwork.h"
#include "sdk/native/CrashHandler.h"
#include "sdk/native/NativePlatform.h"

namespace boot {

namespace {

// Resources come from the executable first, so no install layout or working directory can lose the
// configuration a first launch without network depends on.
class EmbeddedFirstFiles final : public sdk::FileStore {
 public:
  explicit EmbeddedFirstFiles(std::unique_ptr<sdk::FileStore> inner) : inner_(std::move(inner)) {}
  std::string DataPath() override { return inner_ ? inner_->DataPath() : "."; }
  std::optional<std::string> Read(const std::string& path) override {
    return inner_ ? inner_->Read(path) : std::nullopt;
  }
  bool Exists(const std::string& path) override { return inner_ && inner_->Exists(path); }
  bool WriteAtomic(const std::string& path, const std::string& text) override {
    return inner_ && inner_->WriteAtomic(path, text);
  }
  bool SetAside(const std::string& path, const std::string& aside) override {
    return inner_ && inner_->SetAside(path, aside);
  }
  std::optional<std::string> ReadResource(const std::string& name) override {
    if (auto embedded = EmbeddedResources::Find(name)) return embedded;
    return inner_ ? inner_->ReadResource(name) : std::nullopt;
  }
  std::vector<Entry> List(const std::string& prefix) override {
    return inner_ ? inner_->List(prefix) : std::vector<Entry>{};
  }
  bool Remove(const std::string& path) override { return inner_ && inner_->Remove(path); }
  std::optional<Head> ReadHead(const std::string& path, size_t bytes) override {
    return inner_ ? inner_->ReadHead(path, bytes) : std::nullopt;
  }

 private:
  std::unique_ptr<sdk::FileStore> inner_;
};

// Stands in while no platform device source is plugged in: enough for the SDK to find its embedded
// configuration and to send complete records.
class StandInDevice final : public sdk::DeviceSource {
 public:
  std::string AppVersion() override { return BootSettings::AppVersion(); }
  std::string OperatingSystem() override {
#if defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Desktop";
#endif
  }
  std::string Model() override { return "Desktop"; }
  std::string SystemLanguage() override {
    const char* lang = std::getenv("LANG");
    return lang ? lang : "en";
  }
  std::string NewInstallationId() override { return sdk::RandomInstallationId(); }
  // Desktop refuses the advertising identifier.
  bool RequestAdvertisingId(std::function<void(const std::string&)>) override { return false; }
  bool NetworkReachable() override { return false; }
};

// Stands in while the events library is not plugged in: the records still reach the trace.
class TraceOnlyEvents final : public sdk::EventSink {
 public:
  void Init() override {}
  void TrackFull(const sdk::AnalyticsRecord& record) override {
    engine::trace::Write("analytics", record.ToJson());
  }
};

}  // namespace

sdk::SdkPlatform SdkBoot::Complete(sdk::SdkPlatform platform, const sdk::SdkSettings& settings) {
  platform.files = std::make_unique<EmbeddedFirstFiles>(std::move(platform.files));
  if (!platform.device) platform.device = std::make_unique<StandInDevice>();
  if (!platform.events) platform.events = std::make_unique<TraceOnlyEvents>();
  if (!platform.mediation) platform.mediation = std::make_unique<sdk::TestNetwork>(settings.testNetwork);
  return platform;
}

sdk::SdkPlatform SdkBoot::MakePlatform(const sdk::SdkSettings& settings) {
  return Complete(sdk::native::NativePlatform::Make(settings, BootSettings::AppVersion()), settings);
}

// Through the one place that owns the time scale, so no hold gives back a scale another one set.
void SdkBoot::HoldForAdvertisement(bool suspended) {
  if (suspended)
    game::GameSuspension::Hold(game::GameSuspension::Reason::Advertisement);
  else
    game::GameSuspension::Release(game::GameSuspension::Reason::Advertisement);
}

void SdkBoot::InitCrashReporting() {
  if (!sdk::native::CrashHandler::Install(engine::DataFolder::Path()))
    engine::LogWarning("boot: the crash handler could not be installed; crashes will go unreported");
}

void SdkBoot::Start() {
  sdk::SdkSettings settings = BootSettings::Sdk();
  sdk::SdkPlatform platform = MakePlatform(settings);
  sdk::Zarvek::UsePlatform(std::move(platform), std::move(settings));
  sdk::ZarvekUI::Install();
  sdk::SdkHooks::SetSuspensionHandler(HoldForAdvertisement);
  ZarvekApp::init();
}

}  // namespace boot
