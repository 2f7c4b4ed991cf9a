// The application's standing on the device: whether it has the focus (its window in front, the
// app in the foreground), and whether the window quits on Escape or leaves the key to the game.
#pragma once

namespace engine {

/// Main thread only. The window reports focus changes; headless runs and tests keep the focus
/// unless they say otherwise.
class Application {
 public:
  /// False while the window has lost the keyboard focus or the app is in the background.
  static bool focused();
  /// Called by the window on focus and background changes (and by tests).
  static void SetFocused(bool focused);

  /// True (the default) while Escape closes the window. A game that answers Escape itself (a
  /// pause panel, quitting from its own menu with Engine::RequestQuit) turns it off.
  static bool escapeQuits();
  static void SetEscapeQuits(bool quits);

  /// Back to focused, Escape quitting (tests).
  static void Reset();
};

}  // namespace engine
