#include "core/Fader.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Overlay.h"
#include "engine/core/Time.h"

namespace game {

namespace {
// The targets lie past 0 and 1, so the opacity crosses both in a finite number of steps.
constexpr float kCoverTarget = 1.1f;
constexpr float kUncoverTarget = -0.1f;
}  // namespace

void Fader::Describe(engine::Fields& f) {
  f("start", start)("fadeDamp", fadeDamp)("fadeScene", fadeScene)("alpha", alpha)("fadeColor", fadeColor)(
      "isFadeIn", isFadeIn);
}

void Fader::OnEnable() {
  live_.loadedListener =
      engine::Engine::Get().scenes().AddLoadedListener([this](engine::Scene&) { isFadeIn = true; });
}

void Fader::OnDisable() {
  engine::Engine::Get().scenes().RemoveLoadedListener(live_.loadedListener);
  live_.loadedListener = 0;
}

void Fader::OnOverlay() {
  if (!start) return;
  engine::Overlay::FillScreen({fadeColor.r, fadeColor.g, fadeColor.b, std::clamp(alpha, 0.0f, 1.0f)});
  const float t = std::clamp(fadeDamp * engine::Time::deltaTime(), 0.0f, 1.0f);
  alpha += ((isFadeIn ? kUncoverTarget : kCoverTarget) - alpha) * t;
  if (alpha >= 1 && !isFadeIn) {
    // The screen stays covered until the load has happened; the scene is asked for once.
    if (!live_.loadRequested) {
      live_.loadRequested = true;
      gameObject().DontDestroyOnLoad();
      engine::Engine::Get().scenes().Load(fadeScene);
    }
  } else if (alpha <= 0 && isFadeIn) {
    engine::Destroy(gameObject());
    start = false;
  }
}

}  // namespace game
