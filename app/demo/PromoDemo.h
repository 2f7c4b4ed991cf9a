// A scene with the publisher SDK's promotion box, as the main menu will carry it: it shows itself
// once a promoted game's creative is on the device and plays it.
#pragma once

namespace engine {
class SceneManager;
}

namespace app {

/// Registers the "PromoDemo" scene.
void RegisterPromoDemo(engine::SceneManager& scenes);

}  // namespace app
