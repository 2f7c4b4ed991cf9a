/*
 * Runs the cross-promotion: fetches a list of advertised applications, keeps their videos on disk
 * and shows them in turn, with impression and click requests. init starts Load, which waits, gets
 * and parses the list, cuts it to the lines in rotation, marks the installed and cached ones, then
 * downloads the missing videos. show moves currentLine to the next ready line, and played,
 * playFailed and click act on that line. The waiting is done in routines on a lasting object,
 * while the state they share lives in the engine service.
 */
#include "Plimvo.h"

#include <algorithm>
#include <set>
#include <utility>

#include "AnalyticsEvent.h"
#include "CreativeCache.h"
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
// These are 62 characters, and click() draws its index with the bounds 0 and 61, so a change of
// length must be made there too.
constexpr const char* kClickIdAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The paths appended later start with their own slash: "base//" becomes "base", and a base of
// slashes alone becomes empty.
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

// Addresses from promotion data follow the endpoints' rule: https, plain http only to this machine.
bool Refused(const char* what, const std::string& url) {
  if (Utils::IsAllowedEndpoint(url)) return false;
  engine::LogWarning("Plimvo: refusing the ", what, " \"", Utils::ClipForLog(url),
                     "\": only https addresses are used (http only to 127.0.0.1, [::1] or localhost)");
  return true;
}

// Built for each use, so the total cap follows the settings as they stand at that moment.
CreativeCache Cache() {
  return CreativeCache(SdkServices::Get().files(), Plimvo::kMaxCreativeBytes,
                       SdkServices::Get().settings().promoCacheBytes);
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
  return ListUrl(engine::UrlEncode(info ? info->idfa : ""),
                 SdkServices::Get().RandomBetween(100000000, 899999999));
}

// `idfa` is inserted as given, so callers encode it first; Load also passes a masked one to get an
// address fit for the log. A changing `breaker` keeps a cache on the way from answering with an
// older list.
std::string Plimvo::ListUrl(const std::string& idfa, long long breaker) {
  const RuntimeInfo* info = Zarvek::runtimeInfo();
  return EndpointBase() + "/promo/v0?bundle=" + engine::UrlEncode(engine::Platform::ApplicationId()) +
         "&os=android&idfa=" + idfa + "&lang=" + engine::UrlEncode(info ? info->language : "en") +
         "&_=" + std::to_string(breaker);
}

std::string Plimvo::Md5Hex(const std::string& bytes) {
  const Md5Digest digest = Md5(bytes);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < digest.size(); ++i) {
    // High half first: the byte 0x3A gives "3", then "A". The digits name the cached files, so
    // lower case would make KeepOnly remove the creatives kept from earlier runs.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

// The path depends on the creative's address alone, so lines with the same address share one file.
// Lines of another type get an empty path, which the cache and download steps skip.
std::string Plimvo::LocalPathFor(const PlimvoResponseLine& line) {
  if (line.creative_type != "video") return "";
  // The name has to begin with CreativeCache::kPrefix, the prefix by which KeepOnly and FitTotal
  // list the files.
  return SdkServices::Get().DataFile("plimvo_" + Md5Hex(line.creative_url) + ".mp4");
}

// Null while the index is outside the list. The pointer reaches into `lines`, so it must not be
// kept across a change of that list.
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
  // Set before the routine starts and not cleared when loading fails, so a later init does not ask
  // for the list again.
  self.wasInitialized = true;
  engine::GameObject& object = engine::CreateObject("[Plimvo]");
  // The loading, impression and click routines run on this object, so it has to survive a change
  // of scene.
  object.DontDestroyOnLoad();
  PlimvoBehaviour& behaviour = object.AddComponent<PlimvoBehaviour>();
  self.instance = &behaviour;
  behaviour.StartRoutine(self.Load());
}

engine::Routine Plimvo::Load() {
  // One number serves both the request and the masked address in the log, so the two can be
  // matched.
  const long long breaker = SdkServices::Get().RandomBetween(100000000, 899999999);
  const RuntimeInfo* info = Zarvek::runtimeInfo();
  const std::string idfa = info ? info->idfa : "";
  const std::string url = ListUrl(engine::UrlEncode(idfa), breaker);
  co_await engine::Until([this] { return Utils::AppTime() >= loadDelay; });
  // `url` holds a path and a query even without a base, so the base itself is tested.
  if (EndpointBase().empty()) {
    engine::LogInfo("Plimvo: no promotion endpoint is set");
    co_return;
  }
  if (Refused("promotion endpoint", url)) co_return;
  // The advertising id is masked in the log, as everywhere.
  engine::LogInfo("Getting promo config from ", ListUrl(Utils::MaskId(idfa), breaker));
  const uint64_t listRequest = SdkServices::Get().http().Get(url);
  std::optional<HttpResult> list;
  // The condition stores the result as it tests for it, so a finished request is not polled again.
  co_await engine::Until([&] { return (list = SdkServices::Get().http().Poll(listRequest)).has_value(); });
  if (!list->ok) {
    engine::LogInfo("Plimvo: the promotion list request failed: ", list->error);
    co_return;
  }
  // Sent for an answered request, before parsing, so it also counts lists that are then ignored.
  AnalyticsEvent::Report("cross_config");
  std::string why;
  std::optional<PlimvoResponse> response = PlimvoResponse::Parse(list->body, &why);
  if (!response) {
    engine::LogWarning("Plimvo: ignoring the promotion list: ", why);
    co_return;
  }
  // The order matters: TakeLines sets the local paths, FindInstalledAndCached checks the files at
  // those paths, and DownloadCreatives skips the lines it marked.
  TakeLines(std::move(*response));
  FindInstalledAndCached();
  co_await DownloadCreatives();
}

void Plimvo::TakeLines(PlimvoResponse response) {
  const size_t listed = response.lines.size() + response.dropped.size();
  if (!response.dropped.empty())
    engine::LogWarning("Plimvo: dropped ", response.dropped.size(), " of ", listed,
                       " promotion line(s): ", Utils::ClipForLog(response.dropped.front()),
                       response.dropped.size() > 1 ? ", …" : "");
  lines = std::move(response.lines);
  // The rotation shows the first lines only; the others' creatives would be kept for nothing.
  const size_t shown = std::max<size_t>(1, SdkServices::Get().settings().promoLines);
  // With a setting of 3 and five parsed lines, the last two are cut; a setting of 0 still leaves
  // one.
  if (lines.size() > shown) {
    engine::LogInfo("Plimvo: the list has ", lines.size(), " lines; the first ", shown, " are shown");
    lines.resize(shown);
  }
  std::set<std::string> keep;
  for (PlimvoResponseLine& line : lines) {
    line._localPath = LocalPathFor(line);
    // Collected after the cut, so the files of lines beyond it are removed as well.
    if (!line._localPath.empty()) keep.insert(line._localPath);
  }
  if (const size_t removed = Cache().KeepOnly(keep))
    engine::LogInfo("Plimvo: removed ", removed, " kept creative(s) the list no longer shows");
}

void Plimvo::FindInstalledAndCached() {
  CreativeCache cache = Cache();
  for (PlimvoResponseLine& line : lines) {
    // The line of an installed application ends here: its creative is neither checked nor
    // downloaded, though a file already kept stays, since its path is in the keep set.
    if (!line.app_scheme.empty() && SdkServices::Get().promotion().IsAppInstalled(line.app_scheme)) {
      line._wasInstalled = true;
      Report("cross_installed", line.app_title);
      continue;
    }
    if (line._localPath.empty()) continue;
    std::string why;
    // A failed check with an empty `why` means there was no file yet, which is normal before the
    // first download and not worth a warning.
    if (cache.Check(line._localPath, why)) {
      line._wasLoaded = true;
      Report("cross_cached", line.app_title);
    } else if (!why.empty()) {
      engine::LogWarning("Plimvo: the kept creative of \"", Utils::ClipForLog(line.app_title),
                         "\" is removed (", why, "); it is downloaded again");
    }
  }
}

// One download at a time, in list order; a line is ready as soon as its own creative is here and
// has been checked.
engine::Routine Plimvo::DownloadCreatives() {
  // The routine is suspended during each download, so it goes by index and holds no reference into
  // the list across the wait.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i]._wasInstalled || lines[i]._wasLoaded || lines[i]._localPath.empty()) continue;
    std::string why;
    if (Cache().Check(lines[i]._localPath, why)) {  // another line's download with the same address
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
      engine::LogInfo("Plimvo: the creative ", Utils::ClipForLog(creative),
                      " could not be downloaded: ", done->error);
      // The line stays without its creative, and the loop goes on to the next; nothing here tries
      // again.
      continue;
    }
    // A successful request may still have delivered something other than a video, such as a web
    // page, so the file is checked before the line counts as loaded.
    if (!Cache().Check(lines[i]._localPath, why)) {
      engine::LogWarning("Plimvo: the creative ", Utils::ClipForLog(creative), " is refused (", why, ")");
      continue;
    }
    lines[i]._wasLoaded = true;
    Report("cross_downloaded", lines[i].app_title);
    engine::LogInfo("Done ", creative);
    // Runs after the flag is set, because it clears the flag of any line whose file it removes.
    FitCache();
  }
}

// The newest creative stays; the oldest give way until all of them fit.
void Plimvo::FitCache() {
  const std::vector<std::string> removed = Cache().FitTotal();
  if (removed.empty()) return;
  // Lines can share a file, so the whole list is searched and each line with a removed path loses
  // its flag.
  for (PlimvoResponseLine& line : lines)
    if (std::find(removed.begin(), removed.end(), line._localPath) != removed.end()) line._wasLoaded = false;
  engine::LogInfo("Plimvo: the kept creatives passed ", SdkServices::Get().settings().promoCacheBytes,
                  " bytes; removed the oldest ", removed.size());
}

bool Plimvo::isAvailable() {
  // Being offline hides the promotion even when its videos are already on disk.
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
  // This also guarantees a line in the list, so the remainder by `count` below never divides by
  // zero.
  if (!isAvailable()) return;
  Plimvo& self = Get();
  const int count = int(self.lines.size());
  // The search starts after the current line and wraps round: with three lines and currentLine 2,
  // it tries 0, then 1, then 2 again. A single ready line is therefore shown repeatedly.
  for (int step = 0; step < 100; ++step) {
    self.currentLine = (self.currentLine + 1) % count;
    if (self.lines[size_t(self.currentLine)].IsReady()) break;
  }
  const PlimvoResponseLine& line = self.lines[size_t(self.currentLine)];
  // The search can stop at its limit of 100 steps on a line that is not ready; nothing is played
  // then.
  if (!line.IsReady()) return;
  if (videoPlayer.isPlaying()) videoPlayer.Stop();
  videoPlayer.url = line._localPath;
  videoPlayer.Play();
  if (title) title->text = line.creative_text;
  if (button) button->text = line.creative_button;
  self.isClickProcessing = false;
  // Arms one impression for this show; played() sends it once playback is reported.
  self.impressionDue_ = true;
  Report("cross_show", line.app_title);
}

void Plimvo::played() {
  Plimvo& self = Get();
  const PlimvoResponseLine* line = CurrentLine();
  // The flag is cleared as it is read, so further calls during the same show send nothing.
  if (!line || !std::exchange(self.impressionDue_, false) || line->impression_url.empty()) return;
  if (Refused("impression address", line->impression_url)) return;
  const uint64_t impression = SdkServices::Get().http().GetWithoutRedirects(line->impression_url);
  // The request is already out; the routine only collects its result.
  if (PlimvoBehaviour* owner = self.instance.Get()) owner->StartRoutine(Forget(impression));
}

// Shown again, the creative would fail again, every frame: it goes, and its line waits for a new list.
void Plimvo::playFailed(const std::string& error) {
  Plimvo& self = Get();
  self.impressionDue_ = false;
  // CurrentLine returns a const line, and this one is changed below, so the range test is repeated
  // here.
  if (self.currentLine < 0 || self.currentLine >= int(self.lines.size())) return;
  PlimvoResponseLine& line = self.lines[size_t(self.currentLine)];
  Report("cross_error", line.app_title);
  // A repeated failure is still reported, but the file is removed only while the line counts as
  // loaded.
  if (!line._wasLoaded) return;
  line._wasLoaded = false;
  Cache().Remove(line._localPath);
  engine::LogWarning("Plimvo: the creative of \"", Utils::ClipForLog(line.app_title), "\" cannot be played (",
                     Utils::ClipForLog(error), "); removed, not shown again until the next list");
}

void Plimvo::click() {
  Plimvo& self = Get();
  const PlimvoResponseLine* line = CurrentLine();
  if (self.isClickProcessing || !line) return;
  PlimvoBehaviour* owner = self.instance.Get();
  // Tested before the flag is set: without an owner no ReportClick would run to clear it, and
  // later clicks would be ignored.
  if (!owner) return;
  self.isClickProcessing = true;
  std::string clickId;
  for (int i = 0; i < kClickIdLength; ++i)
    clickId += kClickIdAlphabet[SdkServices::Get().RandomBetween(0, 61)];
  // The id is joined with "&", so the address is expected to carry a query already. An empty
  // address stays empty, and ReportClick then goes straight to the store page.
  const std::string clickUrl = line->click_url.empty() ? "" : line->click_url + "&click_id=" + clickId;
  const std::string storePage =
      StoreBase() + "/store/apps/details?id=" + engine::UrlEncode(line->app_store_id);
  Report("cross_click", line->app_title);
  // The same id goes into the click address and the analytics, so the two can be matched.
  Report("cross_click_id", clickId);
  owner->StartRoutine(self.ReportClick(clickUrl, storePage));
}

// The strings are taken by value because the routine outlives click() and its local variables.
engine::Routine Plimvo::ReportClick(std::string clickUrl, std::string storePage) {
  if (!clickUrl.empty() && !Refused("click address", clickUrl)) {
    const uint64_t request = SdkServices::Get().http().GetWithoutRedirects(clickUrl);
    // The store page waits for an answer to the click request, whether it succeeded or failed.
    co_await engine::Until([request] { return SdkServices::Get().http().Poll(request).has_value(); });
  }
  if (StoreBase().empty())
    engine::LogInfo("Plimvo: no store page address is set; the store page stays closed");
  else if (!Refused("store page", storePage))
    engine::Platform::OpenUrl(storePage);
  // Cleared at the very end, so a second press during the request does not open the store page
  // twice.
  isClickProcessing = false;
}

}  // namespace sdk
