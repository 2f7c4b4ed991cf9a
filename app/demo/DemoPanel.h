// The render demo's interface: a panel with the racer's name and a progress bar, and a boost
// button that clicks when pressed.
#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace app {

struct DemoPanelHooks {
  std::function<float()> progress;  ///< 0..1, read every frame for the bar
  std::function<void()> boost;      ///< run on every press of the button
};

/// Registers the panel's components with the content format (for dumps of the demo).
void RegisterDemoPanelComponents();

/// Builds the demo's canvas in `scene`.
void BuildDemoPanel(engine::Scene& scene, DemoPanelHooks hooks);

}  // namespace app
