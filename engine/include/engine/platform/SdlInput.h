// Translates the window's SDL events into Input pushes (mouse, and touch through SDL's mouse events).
#pragma once

union SDL_Event;

namespace engine {

/// Feeds one event from SDL_PollEvent into Input. `pixelsPerPoint` scales window coordinates into
/// drawable pixels on high-density screens. Returns true when the event was an input event.
/// Key repeats are ignored; only the left mouse button is the primary pointer.
bool FeedSdlEvent(const SDL_Event& event, float pixelsPerPoint = 1.0f);

}  // namespace engine
