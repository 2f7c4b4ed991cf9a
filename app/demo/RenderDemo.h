// A scene that shows the renderer and the effects at work: a rocket racing down a floor strip
// between coloured blocks, trailing flame and smoke, with the camera following it, under a panel
// with the racer's name, a progress bar and a boost button.
#pragma once

namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kRenderDemoScene = "RenderDemo";

/// Registers the "RenderDemo" scene.
void RegisterRenderDemo(engine::Engine& engine);

}  // namespace app
