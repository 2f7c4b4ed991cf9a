#include "Plimvo.h"

#include "AnalyticsEvent.h"
#include "Md5.h"
#include "PlimvoBehaviour.h"
#include "RuntimeInfoManager.h"
#include "SdkServices.h"
#include "Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/Http.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "sdk/Zarvek.h"

namespace sdk {

namespace {

constexpr int kClickIdLength = 10;
constexpr const char* kClickIdAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string WithoutTrailingSlash(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// A phone knows when it is offline; a desktop QA run against a server on this machine has no other
// network interface at all, and the promotion endpoint is still there.
bool NetworkAvailable() {
  return SdkServices::Get().device().NetworkReachable() || Utils::IsLoopbackUrl(Plimvo::EndpointBase());
}

void Report(const char* event, const std::string& text) { AnalyticsEvent::Report(event, 0, 0, text); }

// Addresses from promotion data are requested or opened only when they are web addresses.
bool Refused(const char* what, const std::string& url) {
  if (Utils::IsWebUrl(url)) return false;
  engine::LogWarning("Plimvo: refusing the ", what, " \"", url, "\": only http and https addresses are used");
  return true;
}

}  // namespace

Plimvo& Plimvo::Get() { return engine::Engine::Get().Service<Plimvo>(); }

std::string Plimvo::EndpointBase() {
  return Utils::AllowedBaseOrNothing(WithoutTrailingSlash(SdkServices::Get().settings().promoBase),
                                     "the promotion endpoint");
}

std::string Plimvo::StoreBase() {
  return Utils::AllowedBaseOrNothing(WithoutTrailingSlash(SdkServices::Get().settings().storeBase),
                                     "the store page base");
}

std::string Plimvo::RequestUrl() {
  const RuntimeInfo* info = Zarvek::runtimeInfo();
  const long long breaker = SdkServices::Get().RandomBetween(100000000, 899999999);
  return EndpointBase() + "/promo/v0?bundle=" + engine::UrlEncode(engine::Platform::ApplicationId()) +
         "&os=android&idfa=" + engine::UrlEncode(info ? info->idfa : "") +
         "&lang=" + engine::UrlEncode(info ? info->language : "en") + "&_=" + std::to_string(breaker);
}

std::string Plimvo::Md5Hex(const std::string& bytes) {
  const Md5Digest digest = Md5(bytes);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < digest.size(); ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

std::string Plimvo::LocalPathFor(const PlimvoResponseLine& line) {
  if (line.creative_type != "video") return "";
  return SdkServices::Get().DataFile("plimvo_" + Md5Hex(line.creative_url) + ".mp4");
}

const PlimvoResponseLine* Plimvo::CurrentLine() {
  Plimvo& self = Get();
  if (self.currentLine < 0 || self.currentLine >= int(self.lines.size())) return nullptr;
  return &self.lines[size_t(self.currentLine)];
}

void Plimvo::init() {
  Plimvo& self = Get();
  if (self.wasInitialized) {
    engine::LogInfo("Plimvo init was started earlier.");
    return;
  }
  self.wasInitialized = true;
  engine::GameObject& object = engine::CreateObject("[Plimvo]");
  object.DontDestroyOnLoad();
  PlimvoBehaviour& behaviour = object.AddComponent<PlimvoBehaviour>();
  self.instance = &behaviour;
  behaviour.StartRoutine(self.Load());
}

engine::Routine Plimvo::Load() {
  const std::string url = RequestUrl();
  co_await engine::Until([this] { return Utils::AppTime() >= loadDelay; });
  if (EndpointBase().empty()) {
    engine::LogInfo("Plimvo: no promotion endpoint is set");
    co_return;
  }
  if (Refused("promotion endpoint", url)) co_return;
  engine::LogInfo("Getting promo config from ", url);
  const uint64_t listRequest = SdkServices::Get().http().Get(url);
  std::optional<HttpResult> list;
  co_await engine::Until([&] { return (list = SdkServices::Get().http().Poll(listRequest)).has_value(); });
  if (!list->ok) {
    engine::LogInfo("Plimvo: the promotion list request failed: ", list->error);
    co_return;
  }
  AnalyticsEvent::Report("cross_config");
  std::string why;
  std::optional<PlimvoResponse> response = PlimvoResponse::Parse(list->body, &why);
  if (!response) {
    engine::LogWarning("Plimvo: ignoring the promotion list: ", why);
    co_return;
  }
  lines = std::move(response->lines);
  FileStore& files = SdkServices::Get().files();
  for (PlimvoResponseLine& line : lines) {
    line._localPath = LocalPathFor(line);
    if (!line.app_scheme.empty() && SdkServices::Get().promotion().IsAppInstalled(line.app_scheme)) {
      line._wasInstalled = true;
      Report("cross_installed", line.app_title);
    } else if (!line._localPath.empty() && files.Exists(line._localPath)) {
      line._wasLoaded = true;
      Report("cross_cached", line.app_title);
    }
  }
  // One download at a time, in list order; a line is ready as soon as its own creative is here.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i]._wasInstalled || lines[i]._localPath.empty()) continue;
    if (SdkServices::Get().files().Exists(lines[i]._localPath)) {
      lines[i]._wasLoaded = true;
      continue;
    }
    const std::string creative = lines[i].creative_url;
    if (Refused("creative address", creative)) continue;
    const uint64_t download =
        SdkServices::Get().http().Download(creative, lines[i]._localPath, kMaxCreativeBytes);
    std::optional<HttpResult> done;
    co_await engine::Until([&] { return (done = SdkServices::Get().http().Poll(download)).has_value(); });
    if (!done->ok) {
      engine::LogInfo("Plimvo: the creative ", creative, " could not be downloaded: ", done->error);
      continue;
    }
    lines[i]._wasLoaded = true;
    Report("cross_downloaded", lines[i].app_title);
    engine::LogInfo("Done ", creative);
  }
}

bool Plimvo::isAvailable() {
  if (!NetworkAvailable()) return false;
  for (const PlimvoResponseLine& line : Get().lines)
    if (line.IsReady()) return true;
  return false;
}

// Fire-and-forget requests are still collected, so their results do not pile up.
engine::Routine Plimvo::Forget(uint64_t request) {
  co_await engine::Until([request] { return SdkServices::Get().http().Poll(request).has_value(); });
}

void Plimvo::show(engine::VideoPlayer& videoPlayer, engine::Text* title, engine::Text* button) {
  if (!isAvailable()) return;
  Plimvo& self = Get();
  const int count = int(self.lines.size());
  for (int step = 0; step < 100; ++step) {
    self.currentLine = (self.currentLine + 1) % count;
    if (self.lines[size_t(self.currentLine)].IsReady()) break;
  }
  const PlimvoResponseLine& line = self.lines[size_t(self.currentLine)];
  if (!line.IsReady()) return;
  if (videoPlayer.isPlaying()) videoPlayer.Stop();
  videoPlayer.url = line._localPath;
  videoPlayer.Play();
  if (title) title->text = line.creative_text;
  if (button) button->text = line.creative_button;
  self.isClickProcessing = false;
  Report("cross_show", line.app_title);
  if (Refused("impression address", line.impression_url)) return;
  const uint64_t impression = SdkServices::Get().http().GetWithoutRedirects(line.impression_url);
  if (PlimvoBehaviour* owner = self.instance.Get()) owner->StartRoutine(Forget(impression));
}

void Plimvo::click() {
  Plimvo& self = Get();
  const PlimvoResponseLine* line = CurrentLine();
  if (self.isClickProcessing || !line) return;
  PlimvoBehaviour* owner = self.instance.Get();
  if (!owner) return;
  self.isClickProcessing = true;
  std::string clickId;
  for (int i = 0; i < kClickIdLength; ++i)
    clickId += kClickIdAlphabet[SdkServices::Get().RandomBetween(0, 61)];
  const std::string clickUrl = line->click_url + "&click_id=" + clickId;
  const std::string storePage =
      StoreBase() + "/store/apps/details?id=" + engine::UrlEncode(line->app_store_id);
  Report("cross_click", line->app_title);
  Report("cross_click_id", clickId);
  owner->StartRoutine(self.ReportClick(clickUrl, storePage));
}

engine::Routine Plimvo::ReportClick(std::string clickUrl, std::string storePage) {
  if (!Refused("click address", clickUrl)) {
    const uint64_t request = SdkServices::Get().http().GetWithoutRedirects(clickUrl);
    co_await engine::Until([request] { return SdkServices::Get().http().Poll(request).has_value(); });
  }
  if (StoreBase().empty())
    engine::LogInfo("Plimvo: no store page address is set; the store page stays closed");
  else if (!Refused("store page", storePage))
    engine::Platform::OpenUrl(storePage);
  isClickProcessing = false;
}

}  // namespace sdk
