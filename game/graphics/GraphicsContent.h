// The graphics tier's part of the content format.
#pragma once

namespace game {

/// Registers the race core's content and GraphicsTierWatch. Repeating it changes nothing.
void RegisterGraphicsContent();

}  // namespace game
