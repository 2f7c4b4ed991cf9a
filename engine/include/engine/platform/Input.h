// Input as components read it: the primary pointer (mouse or first finger) and keyboard keys.
// Events are fed by the window, by input scripts or by tests, and collected at the start of a frame.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class Key { A, D, F, G, S, W, X, Space, Escape, Return, Left, Right, Up, Down, Count };

class Input {
 public:
  /// The primary pointer went down during this frame.
  static bool GetMouseButtonDown(int button = 0);
  /// The primary pointer is held.
  static bool GetMouseButton(int button = 0);
  /// The primary pointer went up during this frame.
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
  /// Clears all state and queued events (tests).
  static void Reset();
};

}  // namespace engine
