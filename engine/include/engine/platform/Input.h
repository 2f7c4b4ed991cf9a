// Input as components read it: the primary pointer (mouse or first finger) and keyboard keys.
// Events are fed by the window, by input scripts or by tests, and collected at the start of a frame.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace engine {

enum class Key { A, D, F, G, S, W, X, Space, Escape, Return, Left, Right, Up, Down, Count };

/// The static face of the current engine's InputSystem (made on the first call that needs it).
/// The state read here is the one collected at this frame's FramePhase::Input; it stays the same
/// for the whole frame. Without a current engine, queries read as idle and pushes are dropped.
/// Main thread only.
class Input {
 public:
  /// The primary pointer went down during this frame. Only button 0 exists.
  static bool GetMouseButtonDown(int button = 0);
  /// The primary pointer is held (after the last event of this frame).
  static bool GetMouseButton(int button = 0);
  /// The primary pointer went up during this frame. A down and an up in one frame are both seen.
  static bool GetMouseButtonUp(int button = 0);
  /// Pointer position in window pixels from the top-left corner.
  static glm::vec2 mousePosition();
  /// Pointer motion since the previous frame, pixels.
  static glm::vec2 mouseDelta();

  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool GetKey(Key key);
  /// Development keys: like GetKeyDown, but always false unless the build runs with --dev.
  static bool GetDevKeyDown(Key key);
  static bool devBuild();
  static void SetDevBuild(bool dev);

  // Feeding. Events pushed now take effect at the next frame's input collection.
  static void PushPointerDown(const glm::vec2& position);
  static void PushPointerMove(const glm::vec2& position);
  static void PushPointerUp(const glm::vec2& position);
  static void PushKeyDown(Key key);
  static void PushKeyUp(Key key);
  /// Clears all state, queued events and any playing script of the current engine (tests).
  static void Reset();

  /// Reads the options: "dev" (SetDevBuild) and "input-script" (loads the file and plays it on the
  /// current engine). False, with a log line, when the script cannot be loaded.
  static bool InitFromOptions();

  /// "X", "Space", "Escape", "Return" (or "Enter"), "Left"…, case-insensitive; nothing for an
  /// unknown name.
  static std::optional<Key> KeyFromName(std::string_view name);
  static std::string_view KeyName(Key key);
};

}  // namespace engine
