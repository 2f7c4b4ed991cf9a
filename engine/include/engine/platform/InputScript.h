// A script of timed input events by frame number, for headless runs, QA and tests.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace engine {

/// JSON Lines, one event a line; blank lines and lines starting with '#' are skipped:
///   {"frame":120,"pointer":"down","x":270,"y":700}     pointer: "down", "move" or "up"; pixels
///   {"frame":130,"key":"X","action":"down"}            action: "down" or "up"
///   {"frame":140,"tap":"Settings/Panel/CloseButton"}   pointer down on the centre of that object's
///                                                      rectangle, up again the next frame
/// `frame` is the value of Time::frameCount() in the frame that must see the event (the first Tick
/// is frame 1). Events of one frame keep their file order.
class InputScript {
 public:
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Tap, TapRelease };
  struct Event {
    int64_t frame = 0;
    Kind kind = Kind::PointerDown;
    glm::vec2 position{0.0f};  ///< pointer events
    Key key = Key::Space;      ///< key events
    std::string target;        ///< Tap: the object's name, or a path of names ending in it
  };

  /// Where a tap on a named object lands, in window pixels; nothing when no such object is on
  /// screen. The interface module installs it (a tap names interface objects, so scripts keep
  /// working when a layout moves a button).
  using TapLocator = std::function<std::optional<glm::vec2>(const std::string& target)>;
  static void SetTapLocator(TapLocator locator);

  /// Parses the text; nothing, with `error` set ("line 3: …"), when any line is malformed.
  static std::optional<InputScript> Parse(const std::string& text, std::string* error = nullptr);
  /// Reads and parses a file; nothing, with a log line, when it is missing or malformed.
  static std::optional<InputScript> Load(const std::string& path);

  const std::vector<Event>& events() const { return events_; }
  /// Pushes into Input every event not fed yet whose frame is <= `frame`.
  void FeedUpTo(int64_t frame);
  bool finished() const { return next_ >= events_.size(); }

 private:
  void Tap(const Event& event);

  std::vector<Event> events_;  // sorted by frame, file order within a frame
  size_t next_ = 0;
  glm::vec2 tapPosition_{0.0f};  // where the last tap went down, for its release
  bool tapPressed_ = false;
};

}  // namespace engine
