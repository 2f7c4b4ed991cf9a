// The camera's part of the content format.
#pragma once

namespace game {

/// Registers the racers' content and the follow camera. Repeating it changes nothing.
void RegisterCameraContent();

}  // namespace game
