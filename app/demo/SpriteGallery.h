// A scene that shows every generated interface sprite with its name, for checking them by eye.
#pragma once

namespace engine {
class SceneManager;
}

namespace app {

/// Registers the "SpriteGallery" scene.
void RegisterSpriteGallery(engine::SceneManager& scenes);

}  // namespace app
