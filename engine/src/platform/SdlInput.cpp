/*
 * Translates SDL mouse and keyboard events into Input's pushes, which queue them for the next
 * collection. Positions are scaled from window points to pixels on the way, and keys without a
 * counterpart in Key are dropped.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <optional>

#include "engine/platform/Input.h"

namespace engine {

namespace {

// Keycodes, not scancodes: the development keys are the letters printed on the player's keyboard.
std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_f:
      return Key::F;
    case SDLK_g:
      return Key::G;
    case SDLK_s:
      return Key::S;
    case SDLK_w:
      return Key::W;
    case SDLK_x:
      return Key::X;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    // The main and the keypad Enter share one Key, so the game cannot tell them apart.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

// True means the event was a mouse button, motion or key event, even if nothing was pushed, as for
// a right click or an unmapped key; false leaves it to the caller. With pixelsPerPoint 2, a click
// at 100, 50 is pushed as 200, 100.
bool FeedSdlEvent(const SDL_Event& event, float pixelsPerPoint) {
  // SDL turns the first finger into mouse events by default, so touch screens need nothing more.
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      const glm::vec2 position = glm::vec2(float(event.button.x), float(event.button.y)) * pixelsPerPoint;
      if (event.type == SDL_MOUSEBUTTONDOWN)
        Input::PushPointerDown(position);
      else
        Input::PushPointerUp(position);
      return true;
    }
    case SDL_MOUSEMOTION:
      Input::PushPointerMove(glm::vec2(float(event.motion.x), float(event.motion.y)) * pixelsPerPoint);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeats of a held key are consumed here without being queued.
      if (event.key.repeat) return true;
      if (const auto key = KeyOf(event.key.keysym.sym)) {
        if (event.type == SDL_KEYDOWN)
          Input::PushKeyDown(*key);
        else
          Input::PushKeyUp(*key);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
