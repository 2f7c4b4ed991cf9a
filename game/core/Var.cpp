/*
 * Gathers small helpers over the engine's settings, platform and object calls. The one piece of
 * state kept here is a reference to the current Fader: ChangeScene sets it, and IsChangingScene
 * reads it to turn away a second change until that object is gone.
 */
#include "core/Var.h"

#include "core/BotNames.h"
#include "core/Fader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "sdk/Zarvek.h"

namespace game {

namespace {
// The fader of the scene change on its way; it survives the load and is gone once it has faded in.
engine::Ref<Fader>& CurrentFader() {
  static engine::Ref<Fader> fader;
  return fader;
}
}  // namespace

void Var::ChangeScene(const std::string& scene, const glm::vec4& col, float damp) {
  if (IsChangingScene()) {
    engine::LogInfo("scene change to \"", scene, "\" ignored: a change to \"", CurrentFader()->fadeScene,
                    "\" is on its way");
    return;
  }
  engine::trace::Write("scene_change", {{"scene", scene}});
  engine::GameObject& object = engine::CreateObject("Fader");
  Fader& fader = object.AddComponent<Fader>([&](Fader& f) {
    f.fadeScene = scene;
    f.fadeDamp = damp;
    f.fadeColor = col;
    f.start = true;
  });
  // From here on IsChangingScene answers true, which is what makes an overlapping call return
  // early.
  CurrentFader() = &fader;
}

bool Var::IsChangingScene() { return static_cast<bool>(CurrentFader()); }

bool Var::IsMobile() { return IsAndroid() || IsIos(); }
bool Var::IsAndroid() { return engine::Platform::IsAndroid(); }
bool Var::IsIos() { return engine::Platform::IsIos(); }

void Var::SetCurrentLevel(int level) { engine::Settings::SetInt(kLevelKey, level); }
int Var::GetCurrentLevel() { return engine::Settings::GetInt(kLevelKey, 0); }

void Var::ShowRateUs() {
  if (IsIos()) sdk::Zarvek::showRateAppPopup();
}

std::string Var::GetRandomName() {
  const auto& names = BotNames::All();
  // The size is passed as the upper bound, so the indexing relies on Range leaving that bound out.
  return std::string(names[size_t(engine::Random::Range(0, int(names.size())))]);
}

}  // namespace game
