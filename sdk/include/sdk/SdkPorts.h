// The SDK's narrow views of the platform: HTTP, files, the native libraries, the device, crash
// reports. The game's glue plugs the real components in; tests may plug in their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AnalyticsRecord.h"
#include "sdk/mediation/MediationSdk.h"

namespace sdk {

struct HttpResult {
  bool ok = false;  ///< an answer with a 2xx status arrived
  long status = 0;
  std::string body;
  std::string error;  ///< why not, when !ok
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  /// Starts a GET of an http or https address; returns the request's id (never 0).
  virtual uint64_t Get(const std::string& url) = 0;
  /// As Get, but a 3xx answer is the result itself: the redirect is never followed (impression and
  /// click reports go only where the promotion data says).
  virtual uint64_t GetWithoutRedirects(const std::string& url) = 0;
  /// A GET whose body goes to the file `path` instead of the result: the file appears under `path`
  /// only once complete, with a 2xx answer and no larger than `maxBytes`; every other end leaves
  /// no file there (nor a partial one beside it). The result's body is empty.
  virtual uint64_t Download(const std::string& url, const std::string& path, size_t maxBytes) = 0;
  /// The result once the request has finished (then forgotten), else nothing. Main thread only.
  virtual std::optional<HttpResult> Poll(uint64_t id) = 0;
  virtual void Cancel(uint64_t id) = 0;
  /// Wall seconds Poll has spent holding the main thread back for the wall clock so far (a port
  /// that paces headless runs); 0 for every other port.
  virtual double PacedSeconds() const { return 0; }
};

class FileStore {
 public:
  /// A file of the data folder as a listing sees it.
  struct Entry {
    std::string path;
    uint64_t bytes = 0;
    long long modified = 0;  ///< seconds of the file system's clock; only the order matters
  };
  /// The start of a file too large to read whole, and its whole size.
  struct Head {
    std::string bytes;
    uint64_t size = 0;
  };

  virtual ~FileStore() = default;
  /// The per-user data folder, without a trailing '/'.
  virtual std::string DataPath() = 0;
  /// The file's text, or nothing when it is missing or unreadable.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  /// True when the file exists (the promotion creatives, which are never read as text).
  virtual bool Exists(const std::string& path) { return Read(path).has_value(); }
  /// Writes the whole file so that a crash leaves the old or the new text. False on error.
  virtual bool WriteAtomic(const std::string& path, const std::string& text) = 0;
  /// Moves whatever stands at `path` (a file Read could not take) to `aside`, so that the next write
  /// does not destroy it. False when there was nothing to move or it could not be moved (and for
  /// stores that cannot move files).
  virtual bool SetAside(const std::string& /*path*/, const std::string& /*aside*/) { return false; }
  /// A text resource shipped with the application ("config/<name>.json"), or nothing.
  virtual std::optional<std::string> ReadResource(const std::string& name) = 0;
  /// The data folder's regular files whose names start with `prefix` (no folder part), oldest
  /// first. Empty for stores that cannot list.
  virtual std::vector<Entry> List(const std::string& /*prefix*/) { return {}; }
  /// Removes a regular file of the data folder. False when nothing was removed.
  virtual bool Remove(const std::string& /*path*/) { return false; }
  /// The first `bytes` bytes of a regular file and its size, or nothing when it is missing or
  /// unreadable; for files too large to read whole (creatives).
  virtual std::optional<Head> ReadHead(const std::string& path, size_t bytes) {
    std::optional<std::string> text = Read(path);
    if (!text) return std::nullopt;
    return Head{text->substr(0, bytes), text->size()};
  }
};

/// The native events library.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Init() = 0;
  virtual void TrackFull(const AnalyticsRecord& record) = 0;
};

/// The publisher's native utility library and the attribution service. Keys handed to them must
/// never be logged or traced in the clear.
class NativeCalls {
 public:
  virtual ~NativeCalls() = default;
  virtual void InitAnalyticsService(const std::string& gameKey, const std::string& gameSecret,
                                    const std::string& appVersion) = 0;
  virtual void AverageFpsDesignEvent(int fps) = 0;
  virtual void SocialPing() = 0;
  virtual void UpdateAdNetworkSettings() = 0;
  virtual void ShowNativeRateDialog() = 0;
  virtual void InitAttribution(const std::string& apiKey) = 0;
};

/// The publisher's native promotion library.
class PromotionLibrary {
 public:
  virtual ~PromotionLibrary() = default;
  /// True when the game with this package name is installed on the device.
  virtual bool IsAppInstalled(const std::string& package) = 0;
};

class DeviceSource {
 public:
  virtual ~DeviceSource() = default;
  virtual std::string AppVersion() = 0;
  virtual std::string OperatingSystem() = 0;
  virtual std::string Model() = 0;
  /// The system language as a name ("German") or an ISO code ("de", "pt-BR").
  virtual std::string SystemLanguage() = 0;
  /// A new random identifier for this installation (never a hardware serial).
  virtual std::string NewInstallationId() = 0;
  /// Asks for the advertising identifier. False when the platform refuses at once; otherwise
  /// `answer` is called later on the main thread.
  virtual bool RequestAdvertisingId(std::function<void(const std::string&)> answer) = 0;
  virtual bool NetworkReachable() = 0;
};

/// A new random version-4 identifier ("xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx") from the
/// system's entropy: what a DeviceSource on a desktop gives as NewInstallationId.
std::string RandomInstallationId();

class CrashReports {
 public:
  struct Report {
    std::string id;
    std::string text;
  };
  virtual ~CrashReports() = default;
  /// Reports written by earlier runs, oldest first.
  virtual std::vector<Report> Pending() = 0;
  /// False when the report is still there afterwards (the SDK then remembers it was sent).
  virtual bool Remove(const std::string& id) = 0;
};

/// Everything the SDK needs from the platform.
struct SdkPlatform {
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<FileStore> files;
  std::unique_ptr<EventSink> events;
  std::unique_ptr<NativeCalls> native;
  std::unique_ptr<DeviceSource> device;
  std::unique_ptr<CrashReports> crashes;
  std::unique_ptr<MediationSdk> mediation;
  /// Left empty on desktop, where no other game of the publisher can be installed.
  std::unique_ptr<PromotionLibrary> promotion;
};

}  // namespace sdk
