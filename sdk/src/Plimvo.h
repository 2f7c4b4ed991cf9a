// The cross-promotion of the publisher's other games: after a delay it fetches the promotion list,
// keeps each line's video creative in the data folder, and lets a promotion box show one line and
// report its impression and click. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "PlimvoResponse.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
class VideoPlayer;
}  // namespace engine

namespace sdk {

class PlimvoBehaviour;

class Plimvo final : public engine::EngineService {
 public:
  /// A larger creative is a broken or hostile server; it is never kept.
  static constexpr size_t kMaxCreativeBytes = 20u << 20;

  explicit Plimvo(engine::Engine&) {}
  /// The current engine's cross-promotion state.
  static Plimvo& Get();

  /// Once (the SDK's start-up calls it; a second call is ignored with a log line): makes the object
  /// "[Plimvo]", which survives scene loads, and starts the loading routine on it.
  static void init();
  /// A network is there and at least one line is ready to be shown.
  static bool isAvailable();
  /// Plays the next ready line on `videoPlayer` with its texts ("cross_show"). Nothing when no line
  /// is available. `title` and `button` may be null.
  static void show(engine::VideoPlayer& videoPlayer, engine::Text* title, engine::Text* button);
  /// The shown line's creative is playing: its impression is reported, once per show.
  static void played();
  /// The shown line's creative cannot be played ("cross_error"): its file is removed and the line
  /// is not shown again until a new list, with one log line.
  static void playFailed(const std::string& error);
  /// Reports a click on the line shown, then opens its store page. Ignored while the previous
  /// click is still being reported.
  static void click();

  /// The promotion endpoint's base address from the settings (empty: offline). The list is asked
  /// for at base + "/promo/v0?bundle=…".
  static std::string EndpointBase();
  /// The store page's base address from the settings; pages are base + "/store/apps/details?id=…".
  static std::string StoreBase();
  /// The list's address, query values URL-encoded, with a new cache breaker.
  static std::string RequestUrl();
  /// The list's address with the advertising id as given (already encoded, or masked for a log).
  static std::string ListUrl(const std::string& idfa, long long breaker);
  /// The data folder + "/plimvo_" + MD5 of the creative address (upper-case hex) + ".mp4" for a
  /// video creative; empty otherwise.
  static std::string LocalPathFor(const PlimvoResponseLine& line);
  /// Upper-case hexadecimal MD5 of the bytes.
  static std::string Md5Hex(const std::string& bytes);
  /// The line shown last, or nullptr before the first show.
  static const PlimvoResponseLine* CurrentLine();

  engine::Ref<PlimvoBehaviour> instance;
  bool wasInitialized = false;
  bool isClickProcessing = false;
  double loadDelay = 20;  ///< seconds of application time before the list is asked for
  std::vector<PlimvoResponseLine> lines;
  int currentLine = -1;

 private:
  engine::Routine Load();
  /// Takes the list's lines (the first SdkSettings::promoLines) and removes the kept creatives no
  /// line shows; one log line for the lines that were dropped.
  void TakeLines(PlimvoResponse response);
  /// Marks the installed games, and the lines whose kept creative checks out.
  void FindInstalledAndCached();
  engine::Routine DownloadCreatives();
  void FitCache();
  bool impressionDue_ = false;
  engine::Routine ReportClick(std::string clickUrl, std::string storePage);
  static engine::Routine Forget(uint64_t request);
};

}  // namespace sdk
