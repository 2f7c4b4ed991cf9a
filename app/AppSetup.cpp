#include "AppSetup.h"

#include "ContentCommands.h"
#include "GameContent.h"
#include "LaunchOptions.h"
#include "PoseTrace.h"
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
#include "ghost/GhostSettings.h"
#include "graphics/GraphicsSettings.h"

namespace app {

extern const char* const kUsageText;

std::string Usage(std::string_view program) {
  std::string text = kUsageText;
  constexpr std::string_view kPlaceholder = "{program}";
  for (size_t at = text.find(kPlaceholder); at != std::string::npos;
       at = text.find(kPlaceholder, at + program.size()))
    text.replace(at, kPlaceholder.size(), program);
  return text;
}

const std::vector<std::string>& FlagOptions() {
  static const std::vector<std::string> flags = {
      "headless",       "dev",          "help",          "check-content",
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
  return engine::Input::InitFromOptions() && engine::Platform::InitFromOptions() &&
         game::GraphicsSettings::CheckOption() && game::GhostSettings::CheckOption();
}

// DumpScene builds by name from engine.scenes(), the registry filled here, so this has to run
// before it. A new demo needs its registration call below and its name in the --scene list of
// Usage().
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
