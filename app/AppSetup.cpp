#include "AppSetup.h"

#include "ContentCommands.h"
#include "LaunchOptions.h"
#include "PoseTrace.h"
#include "GameContent.h"
#include "demo/AdsDemo.h"
#include "demo/PhysicsDemo.h"
#include "demo/PromoDemo.h"
#include "demo/RenderDemo.h"
#include "demo/SpriteGallery.h"
#include "engine/audio/AudioOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/StateHashTrace.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Input.h"
#include "engine/platform/Options.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"

namespace app {

const char* Usage() {
  return R"(thrustercup - rocket racing

Usage: thrustercup [options]

  (no mode option)      play in a window: resizable, vsync; Escape or closing it quits
  --window WxH          window or screenshot size in pixels (default 540x960, portrait)
  --headless            run without a window on the virtual clock (1/60 s a frame)
  --screenshot FILE.png draw frames offscreen on the virtual clock (no display or GPU needed)
                        and write the last one to FILE.png
  --frames N            number of frames to run (headless default 3600, screenshot default 60,
                        window: until closed)
  --frame-times FILE    headless or window: write each frame's wall time to FILE (JSON Lines)
  --seed N              seed of the game's random numbers (default: from the clock; logged)
  --data-dir DIR        folder for settings, SDK storage and caches (default: per-user data folder)
  --trace FILE          write the run trace (JSON Lines) to FILE
  --state-hash-every N  trace a state_hash event (a digest of every rigid body) every N frames
                        (default 0: never)
  --trace-poses N       trace a pose event (every racer's name, x and z) every N frames (default 0: never)
  --input-script FILE   feed timed pointer and key events from FILE (JSON Lines, by frame)
  --audio-out FILE.wav  write the game's sound to FILE.wav (16-bit stereo, 48 kHz, on the frame clock)
  --dev                 development build: enables the development keys (X crashes every racer,
                        F puts the player and G the bots just before the finish)
  --autopilot           the run plays itself: taps to start each stage, steers the player's racer
                        along one of the track's recorded paths by dragging on the joystick, and
                        presses the button the finish menu shows
  --autopilot-skill S   0..1 (default 1): lower values react later and drift off the line
  --autopilot-retry R   watch (default) or decline a lost stage's retry offer
  --autopilot-wait S    seconds to wait before the tap that starts each stage (default 0), so that
                        hazards meet the racers at another phase
  --autopilot-stages N  end the run after N stages, once the bots are in (default 0: play on)
  --autopilot-guide F   drive lane --autopilot-lane N (default 0) of the guide file F (written by
                        tools/trackgen.py) instead of a recorded path, and end the run once the
                        player's racer has finished (with --record-paths: a new bot path)
  --platform NAME       android, ios or desktop (default: detected)
  --scene NAME          start with another scene than "Loading" (Main, RenderDemo, PhysicsDemo,
                        SpriteGallery, PromoDemo, AdsDemo)

Content (scenes and templates as JSON files):
  --assets DIR          read content from DIR (default: "assets" beside the executable, else the source tree's)
  --check-content       load every scene and template, check every reference and limit; exit 1 on a problem
  --format-content      rewrite every content file in the form the dumper writes
  --dump-scene NAME     print a scene (code-built or a file) in the content format
  --tune "TEMPLATE:OBJECT/PATH:Component.field=VALUE[;...]"
                        change template fields for this run, e.g. "Racers/Racer:Racer:BodyMover.defaultSpeed=14"

Publisher services:
  --config-base URL     configuration endpoint, ending in /config/ (default: the build's; empty: offline)
  --collector-base URL  analytics collector; records are posted to URL + "events" (default: none)
  --promo-base URL      promotion endpoint; the list is URL + "/promo/v0?bundle=…" (default: the build's;
                        empty: no promotion)
  --store-base URL      store web pages; a promoted game opens URL + "/store/apps/details?id=…"
  --lang CODE           language instead of the system's (en, de, fr, es, it, pt, ru, ar, zh, ja, ko)
  --epoch N             SDK clock at start, seconds since 1970 (headless default 1700000000)
  --app-key KEY         publisher application key instead of the build's
  --analytics-key KEY, --analytics-secret SECRET, --attribution-key KEY
                        analytics and attribution keys instead of the build's (never logged)

Test ad network (times in seconds):
  --ads-init-delay S (0.5)   --ads-load-delay S (2)   --ads-no-fill 0|1   --ads-load-fail N
  --ads-expire S (0: never)  --ads-show-time S (5: the rewarded countdown)
  --ads-auto-close 0|1 (headless and screenshots 1: a shown advertisement closes by itself after
                        the show time; a window 0: the person closes it)
  --ads-close-delay S (2: until the close button appears)
  --ads-no-reward 0|1 (1: closing by itself comes before the countdown ends: no reward)
  --ads-show-fail 0|1        --ads-banner-height PT (50)
  --ads-consent no|yes|unknown   --ads-consent-delay S (1)
  --ads-consent-status unknown|denied|dnt|whitelist|consented
  --help                this text
)";
}

const std::vector<std::string>& FlagOptions() {
  static const std::vector<std::string> flags = {"headless",       "dev",          "help",          "check-content",
                                                 "format-content", "record-paths", "replace-paths", "autopilot"};
  return flags;
}

bool ApplyCommonOptions() {
  using engine::Options;
  if (Options::Has("data-dir")) engine::DataFolder::SetPath(Options::Get("data-dir"));
  // No folder for settings and the SDK's files: refuse rather than scatter them in the current one.
  if (engine::DataFolder::Path().empty()) return false;
  if (Options::Has("trace") && !engine::trace::Open(Options::Get("trace"))) return false;
  if (Options::Has("state-hash-every")) {
    const long long every = Options::GetInt("state-hash-every", -1);
    if (every < 0 || every > 1000000000) {
      engine::LogError("--state-hash-every takes a number of frames, 0 or more (0: off); got \"",
                       Options::Get("state-hash-every"), "\"");
      return false;
    }
    engine::Engine::Get().Service<engine::StateHashTrace>().SetInterval(int(every));
  }
  if (Options::Has("trace-poses")) {
    const long long every = Options::GetInt("trace-poses", -1);
    if (every < 0 || every > 1000000000) {
      engine::LogError("--trace-poses takes a number of frames, 0 or more (0: off); got \"",
                       Options::Get("trace-poses"), "\"");
      return false;
    }
    engine::Engine::Get().Service<PoseTrace>().SetInterval(int(every));
  }
  engine::Random::InitFromOptions();
  // Never fails the start: without an output the game is silent and says so once.
  engine::StartAudio(engine::AudioOptions::FromCommandLine());
  // Both log what they could not understand; a mistyped option must not start a different game.
  return engine::Input::InitFromOptions() && engine::Platform::InitFromOptions();
}

std::string RegisterContent(engine::Engine& engine) {
  game::RegisterGameContent();
  RegisterPhysicsDemo(engine.scenes());
  RegisterRenderDemo(engine);
  RegisterSpriteGallery(engine.scenes());
  RegisterPromoDemo(engine.scenes());
  RegisterAdsDemo(engine.scenes());
  // The game opens in its loading scene; the demos stay reachable with --scene.
  return "Loading";
}

}  // namespace app
