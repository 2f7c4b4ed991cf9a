// The boot's part of the content format: the loading scene's controller and the publisher SDK's
// components the scenes place (the consent popup, the banner panel, the promotion box).
#pragma once

namespace game {

/// Registers the race core's content, the engine's interface kit and video, the loading
/// controller and the SDK's scene components. Repeating it changes nothing.
void RegisterBootContent();

}  // namespace game
