// A scene for the built-in test network's advertisements as the game asks for them: an interstitial
// and a rewarded video through the SDK (its pacing included), the answer of each, and a clock of
// game time that stands still while a full-screen advertisement shows.
#pragma once

namespace engine {
class SceneManager;
}

namespace app {

/// Registers the "AdsDemo" scene and its component.
void RegisterAdsDemo(engine::SceneManager& scenes);

}  // namespace app
