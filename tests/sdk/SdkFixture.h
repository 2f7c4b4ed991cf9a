// A small world for SDK tests: fake platform ports whose state outlives an engine, so a test can
// "restart the application" by making a new engine over the same files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SdkServices.h"
#include "Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "sdk/SdkPorts.h"
#include "sdk/Zarvek.h"
#include "sdk/mediation/TestNetwork.h"

namespace sdktest {

struct World {
  // Files
  std::map<std::string, std::string> files;      // data folder: path → text
  std::map<std::string, std::string> resources;  // shipped resources: name → text
  std::set<std::string> unreadable;              // paths that exist but cannot be read
  std::string dataPath = "/data";
  int writes = 0;
  std::map<std::string, int> writtenAt;  // path → the write that made it, for the oldest-first order
  // HTTP
  struct Answer {
    double delay = 0.2;  // seconds of application time until the answer arrives
    bool never = false;
    bool transportOk = true;
    long status = 200;
    std::string body;
  };
  std::optional<Answer> answer;  // nothing: the request fails at once
  // Answers by address: the first route that starts the address wins over `answer`.
  std::vector<std::pair<std::string, Answer>> routes;
  std::vector<std::string> requestedUrls;
  std::vector<std::string> noRedirectUrls;                     // asked for without following redirects
  std::vector<std::pair<std::string, std::string>> downloads;  // address, file
  int downloadsInFlight = 0;
  int mostDownloadsInFlight = 0;
  int cancelled = 0;
  // Events and native calls
  std::vector<sdk::AnalyticsRecord> records;
  int eventsInits = 0;
  std::vector<std::string> nativeCalls;
  std::vector<int> fpsDesignEvents;
  // Device
  std::string systemLanguage = "German";
  std::optional<double> idfaDelay;  // nothing: the request is refused
  std::string idfa = "ad id/1";
  std::string newId = "idfv 1&2";
  bool networkReachable = true;
  // Crash reports
  std::vector<sdk::CrashReports::Report> crashes;
  bool crashRemoveFails = false;  // like a report file in a folder the game may not change
  // Promoted games installed on the device, by package name
  std::vector<std::string> installed;

  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& r : records) names.push_back(r.event);
    return names;
  }
  /// A file the game wrote (or downloaded) now.
  void Put(const std::string& path, const std::string& text) {
    files[path] = text;
    writtenAt[path] = ++writes;
  }
  std::vector<const sdk::AnalyticsRecord*> Named(const std::string& event) const {
    std::vector<const sdk::AnalyticsRecord*> found;
    for (const auto& r : records)
      if (r.event == event) found.push_back(&r);
    return found;
  }
};

class FakeHttp final : public sdk::HttpClient {
 public:
  explicit FakeHttp(World& w) : w_(w) {}
  uint64_t Get(const std::string& url) override { return Start(url, ""); }
  uint64_t GetWithoutRedirects(const std::string& url) override {
    w_.noRedirectUrls.push_back(url);
    return Start(url, "");
  }
  // A download writes its file only when it succeeds, as the real one renames it into place.
  uint64_t Download(const std::string& url, const std::string& path, size_t) override {
    w_.downloads.emplace_back(url, path);
    w_.mostDownloadsInFlight = std::max(w_.mostDownloadsInFlight, ++w_.downloadsInFlight);
    return Start(url, path);
  }
  std::optional<sdk::HttpResult> Poll(uint64_t id) override {
    auto it = requests_.find(id);
    if (it == requests_.end()) return std::nullopt;
    const Request request = it->second;
    const std::optional<World::Answer> answer = AnswerFor(request.url);
    if (answer && (answer->never || sdk::Utils::AppTime() < request.sentAt + answer->delay))
      return std::nullopt;
    requests_.erase(it);
    if (!request.path.empty()) --w_.downloadsInFlight;
    if (!answer) return sdk::HttpResult{false, 0, "", "refused"};
    const bool ok = answer->transportOk && answer->status >= 200 && answer->status < 300;
    if (!request.path.empty()) {
      if (ok) w_.Put(request.path, answer->body);
      return sdk::HttpResult{ok, answer->status, "", ok ? "" : "status"};
    }
    return sdk::HttpResult{ok, answer->status, answer->body, ok ? "" : "status"};
  }
  void Cancel(uint64_t id) override {
    requests_.erase(id);
    ++w_.cancelled;
  }

 private:
  struct Request {
    std::string url;
    std::string path;  // a download's file
    double sentAt;
  };
  uint64_t Start(const std::string& url, const std::string& path) {
    w_.requestedUrls.push_back(url);
    requests_[++next_] = {url, path, sdk::Utils::AppTime()};
    return next_;
  }
  std::optional<World::Answer> AnswerFor(const std::string& url) const {
    for (const auto& [prefix, answer] : w_.routes)
      if (url.rfind(prefix, 0) == 0) return answer;
    return w_.answer;
  }
  World& w_;
  std::map<uint64_t, Request> requests_;
  uint64_t next_ = 0;
};

class FakeFiles final : public sdk::FileStore {
 public:
  explicit FakeFiles(World& w) : w_(w) {}
  std::string DataPath() override { return w_.dataPath; }
  std::optional<std::string> Read(const std::string& path) override {
    if (w_.unreadable.count(path)) return std::nullopt;
    auto it = w_.files.find(path);
    if (it == w_.files.end()) return std::nullopt;
    return it->second;
  }
  bool WriteAtomic(const std::string& path, const std::string& text) override {
    w_.Put(path, text);
    return true;
  }
  bool SetAside(const std::string& path, const std::string& aside) override {
    auto it = w_.files.find(path);
    if (it == w_.files.end()) return false;
    w_.files[aside] = it->second;
    w_.files.erase(path);
    w_.unreadable.erase(path);
    return true;
  }
  std::optional<std::string> ReadResource(const std::string& name) override {
    auto it = w_.resources.find(name);
    if (it == w_.resources.end()) return std::nullopt;
    return it->second;
  }
  std::vector<Entry> List(const std::string& prefix) override {
    std::vector<Entry> entries;
    const std::string start = w_.dataPath + "/" + prefix;
    for (const auto& [path, text] : w_.files)
      if (path.rfind(start, 0) == 0 && path.find('/', start.size()) == std::string::npos)
        entries.push_back({path, text.size(), w_.writtenAt.count(path) ? w_.writtenAt.at(path) : 0});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.modified < b.modified; });
    return entries;
  }
  bool Remove(const std::string& path) override {
    w_.writtenAt.erase(path);
    return w_.files.erase(path) > 0;
  }

 private:
  World& w_;
};

class FakeEvents final : public sdk::EventSink {
 public:
  explicit FakeEvents(World& w) : w_(w) {}
  void Init() override { ++w_.eventsInits; }
  void TrackFull(const sdk::AnalyticsRecord& record) override { w_.records.push_back(record); }

 private:
  World& w_;
};

class FakeNative final : public sdk::NativeCalls {
 public:
  explicit FakeNative(World& w) : w_(w) {}
  void InitAnalyticsService(const std::string& key, const std::string& secret,
                            const std::string& version) override {
    w_.nativeCalls.push_back("analytics:" + key + ":" + secret + ":" + version);
  }
  void AverageFpsDesignEvent(int fps) override { w_.fpsDesignEvents.push_back(fps); }
  void SocialPing() override { w_.nativeCalls.push_back("social"); }
  void UpdateAdNetworkSettings() override { w_.nativeCalls.push_back("adnetwork"); }
  void ShowNativeRateDialog() override { w_.nativeCalls.push_back("rate"); }
  void InitAttribution(const std::string& key) override { w_.nativeCalls.push_back("attribution:" + key); }

 private:
  World& w_;
};

class FakeDevice final : public sdk::DeviceSource {
 public:
  explicit FakeDevice(World& w) : w_(w) {}
  std::string AppVersion() override { return "1.2.3"; }
  std::string OperatingSystem() override { return "TestOS 1"; }
  std::string Model() override { return "Bench"; }
  std::string SystemLanguage() override { return w_.systemLanguage; }
  std::string NewInstallationId() override { return w_.newId; }
  bool RequestAdvertisingId(std::function<void(const std::string&)> answer) override;
  bool NetworkReachable() override { return w_.networkReachable; }

 private:
  World& w_;
};

class FakePromotion final : public sdk::PromotionLibrary {
 public:
  explicit FakePromotion(World& w) : w_(w) {}
  bool IsAppInstalled(const std::string& package) override {
    return std::find(w_.installed.begin(), w_.installed.end(), package) != w_.installed.end();
  }

 private:
  World& w_;
};

class FakeCrashes final : public sdk::CrashReports {
 public:
  explicit FakeCrashes(World& w) : w_(w) {}
  std::vector<Report> Pending() override { return w_.crashes; }
  bool Remove(const std::string& id) override {
    if (w_.crashRemoveFails) return false;
    std::erase_if(w_.crashes, [&](const Report& r) { return r.id == id; });
    return true;
  }

 private:
  World& w_;
};

/// Embedded configuration text for the test app key and version, with the given pacing rules.
std::string ConfigText(const std::string& places, const std::string& groups,
                       const std::string& settings = "{}", const std::string& gameSettings = "{}");
std::string CacheName();  ///< "zarvek_testkey_1.2.3"
std::string CachePath();  ///< "/data/zarvek_testkey_1.2.3"

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A new engine over the same world (the previous one is shut down first), the ports plugged in
  /// with `settings`.
  void Launch(sdk::TestNetwork::Settings ads = Quick());
  /// Launch, then init with the test configuration.
  void Start(sdk::TestNetwork::Settings ads = Quick());
  /// Frames until the predicate holds; false when `maxSeconds` pass first.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30);
  void RunSeconds(double seconds);
  /// Frames until the SDK clock reads `timestamp`.
  void RunToTimestamp(long long timestamp);
  static sdk::TestNetwork::Settings Quick();
  sdk::ZarvekConfig Config() const;
  sdk::TestNetwork& network() { return *network_; }

  World world;
  /// What the SDK is told at each launch: the clock starts at 1000000, no endpoints.
  sdk::SdkSettings settings;
  std::unique_ptr<engine::Engine> engine_;
  sdk::TestNetwork* network_ = nullptr;
};

}  // namespace sdktest
