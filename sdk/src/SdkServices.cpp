#include "SdkServices.h"

#include <chrono>
#include <cmath>

namespace sdk {

namespace {

// Hands out ids 1, 2, 3 and so on, as a real client would, but Poll ignores the id and reports a
// finished failure. A caller that waits for an answer therefore ends at its first poll instead of
// waiting forever.
class NoHttp final : public HttpClient {
 public:
  uint64_t Get(const std::string&) override { return ++next_; }
  uint64_t GetWithoutRedirects(const std::string&) override { return ++next_; }
  uint64_t Download(const std::string&, const std::string&, size_t) override { return ++next_; }
  std::optional<HttpResult> Poll(uint64_t) override { return HttpResult{false, 0, "", "no network"}; }
  void Cancel(uint64_t) override {}

 private:
  uint64_t next_ = 0;
};

class NoFiles final : public FileStore {
 public:
  std::string DataPath() override { return "."; }
  std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
  bool WriteAtomic(const std::string&, const std::string&) override { return false; }
  std::optional<std::string> ReadResource(const std::string&) override { return std::nullopt; }
};

class NothingInstalled final : public PromotionLibrary {
 public:
  bool IsAppInstalled(const std::string&) override { return false; }
};

class NoEvents final : public EventSink {
 public:
  void Init() override {}
  void TrackFull(const AnalyticsRecord&) override {}
};

class NoNative final : public NativeCalls {
 public:
  void InitAnalyticsService(const std::string&, const std::string&, const std::string&) override {}
  void AverageFpsDesignEvent(int) override {}
  void SocialPing() override {}
  void UpdateAdNetworkSettings() override {}
  void ShowNativeRateDialog() override {}
  void InitAttribution(const std::string&) override {}
};

class NoDevice final : public DeviceSource {
 public:
  std::string AppVersion() override { return "0"; }
  std::string OperatingSystem() override { return "unknown"; }
  std::string Model() override { return "unknown"; }
  std::string SystemLanguage() override { return "en"; }
  std::string NewInstallationId() override { return "00000000-0000-0000-0000-000000000000"; }
  // Returns false and drops the callback, so a caller must not wait for it after a false result.
  bool RequestAdvertisingId(std::function<void(const std::string&)>) override { return false; }
  bool NetworkReachable() override { return false; }
};

class NoCrashes final : public CrashReports {
 public:
  std::vector<Report> Pending() override { return {}; }
  bool Remove(const std::string&) override { return true; }
};

// Never initialises: with no mediation SDK the advertising core stays not ready.
class NoMediation final : public MediationSdk {
 public:
  void SetInitializedListener(std::function<void()>) override {}
  void Initialize(const std::string&, MediationLogLevel) override {}
  bool IsInitialized() const override { return false; }
  void PrepareBanner(const std::string&) override {}
  void PrepareInterstitial(const std::string&) override {}
  void PrepareRewarded(const std::string&) override {}
  void SetEvents(MediationEvents) override {}
  void CreateBanner() override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void RequestInterstitial() override {}
  bool IsInterstitialReady() const override { return false; }
  void ShowInterstitial() override {}
  void RequestRewarded() override {}
  bool IsRewardedLoaded() const override { return false; }
  void ShowRewarded() override {}
  ConsentApplicability ConsentApplies() const override { return ConsentApplicability::Unknown; }
  ConsentStatus CurrentConsentStatus() const override { return ConsentStatus::Unknown; }
  void GrantConsent() override {}
  void RevokeConsent() override {}
};

// Keeps a port that is already set, and creates the Null type just for an empty one.
template <typename T, typename Null>
void FillIn(std::unique_ptr<T>& port) {
  if (!port) port = std::make_unique<Null>();
}

}  // namespace

SdkServices::SdkServices(engine::Engine& engine) : engine_(engine) { Install({}, {}); }

SdkServices::~SdkServices() = default;

SdkServices& SdkServices::Get() { return engine::Engine::Get().Service<SdkServices>(); }

// Destroys the previous ports, so a reference obtained earlier from http(), files() or another
// accessor must not be used after this call.
void SdkServices::Install(SdkPlatform platform, SdkSettings settings) {
  // The old mediation SDK may hold frame hooks; it goes before its replacement arrives.
  platform_ = {};
  platform_ = std::move(platform);
  settings_ = std::move(settings);
  // Installing the same seed again repeats the same random sequence.
  random_.seed(settings_.seed);
  // Makes the next Timestamp call work out its base again, from the new settings.
  epochSet_ = false;
  FillIn<HttpClient, NoHttp>(platform_.http);
  FillIn<FileStore, NoFiles>(platform_.files);
  FillIn<EventSink, NoEvents>(platform_.events);
  FillIn<NativeCalls, NoNative>(platform_.native);
  FillIn<DeviceSource, NoDevice>(platform_.device);
  FillIn<CrashReports, NoCrashes>(platform_.crashes);
  FillIn<MediationSdk, NoMediation>(platform_.mediation);
  FillIn<PromotionLibrary, NothingInstalled>(platform_.promotion);
}

long long SdkServices::Timestamp() {
  if (!epochSet_) {
    if (settings_.epoch) {
      epoch_ = *settings_.epoch;
    } else {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      // Subtracts the engine time already elapsed, since the return adds it back. With the system
      // clock at 1000 and 12.7 s of engine time, the base is 988 and the result is 988 + 12 =
      // 1000.
      epoch_ = std::chrono::duration_cast<std::chrono::seconds>(now).count() -
               (long long)std::floor(engine_.time().unscaledTime);
    }
    epochSet_ = true;
  }
  // The small addend keeps a sum of frame times such as 2.9999999999 from being floored to 2 when
  // it stands for 3.
  return epoch_ + (long long)std::floor(engine_.time().unscaledTime + 1e-9);
}

long long SdkServices::RandomBetween(long long min, long long max) {
  // The distribution requires min <= max, so an empty or reversed range gives min, without drawing
  // a number.
  if (max <= min) return min;
  return std::uniform_int_distribution<long long>(min, max)(random_);
}

// Trailing slashes are dropped before joining: "/data//" and "a.json" give "/data/a.json", and the
// root "/" gives "/a.json".
std::string SdkServices::DataFile(const std::string& name) {
  std::string folder = files().DataPath();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/" + name;
}

}  // namespace sdk
