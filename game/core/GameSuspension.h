// Suspending the running game the way a phone suspends an app: game time stands still (the
// engine's time scale, saved and given back), the state of the race is left alone.
#pragma once

namespace game {

class GameSuspension {
 public:
  enum class Reason : unsigned {
    Pause = 1,          ///< the pause panel is up: racers' and hazards' sounds are held
    Background = 2,     ///< the window lost the focus or the app went to the background: all muted
    Advertisement = 4,  ///< a full-screen advertisement covers the game: all muted
  };

  /// Holds the game for a reason; the first hold saves the time scale and sets it to 0. Holding
  /// for a reason already held does nothing.
  static void Hold(Reason reason);
  /// Lets one reason go; when none is left the saved time scale comes back.
  static void Release(Reason reason);
  static bool IsHeld();
  static bool IsHeld(Reason reason);
  /// Lets every reason go (the scene that held them is going).
  static void ReleaseAll();
};

}  // namespace game
