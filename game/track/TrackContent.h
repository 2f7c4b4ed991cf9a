// The track elements' part of the content format: every component a track template carries.
#pragma once

namespace game {

/// Registers the race core's content, the engine modules tracks are made of (meshes, colliders,
/// particles) and every track element. Repeating it changes nothing.
void RegisterTrackContent();

}  // namespace game
