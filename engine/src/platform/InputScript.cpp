/*
 * Reads a text of one JSON object per line into events sorted by frame, then replays them through
 * Input's push functions. Parse fails as a whole on the first bad line, while blank lines and
 * lines starting with # are skipped. FeedUpTo walks the sorted list with a cursor that only moves
 * forward. A tap names its target and gets its position from the shared locator only when its
 * frame is played.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

InputScript::TapLocator& Locator() {
  static InputScript::TapLocator locator;
  return locator;
}

// One line into an event; an empty string means it parsed. `lastPosition` lets a "move" or "up"
// leave out x and y and stay where the pointer was.
std::string ParseLine(const std::string& line, glm::vec2& lastPosition, InputScript::Event& event) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check turns into an ordinary error.
  const nlohmann::json item = nlohmann::json::parse(line, nullptr, false);
  if (item.is_discarded() || !item.is_object()) return "not a JSON object";
  if (!item.contains("frame") || !item["frame"].is_number_integer()) return "\"frame\" must be an integer";
  event.frame = item["frame"].get<int64_t>();

  // The first of "pointer", "key" and "tap" found in this order decides the event; the others on
  // the same line are ignored.
  if (item.contains("pointer")) {
    const nlohmann::json& action = item["pointer"];
    if (action == "down")
      event.kind = InputScript::Kind::PointerDown;
    else if (action == "move")
      event.kind = InputScript::Kind::PointerMove;
    else if (action == "up")
      event.kind = InputScript::Kind::PointerUp;
    else
      return "\"pointer\" must be \"down\", \"move\" or \"up\"";
    const bool hasX = item.contains("x"), hasY = item.contains("y");
    if (hasX != hasY || (hasX && (!item["x"].is_number() || !item["y"].is_number())))
      return "\"x\" and \"y\" must be numbers, given together";
    if (!hasX && event.kind == InputScript::Kind::PointerDown)
      return "a pointer \"down\" needs \"x\" and \"y\"";
    // Carried over in file order, before the events are sorted by frame. After a "down" at 10, 20,
    // an "up" without coordinates also lands at 10, 20; before any coordinates the position is 0,
    // 0.
    if (hasX) lastPosition = {item["x"].get<float>(), item["y"].get<float>()};
    event.position = lastPosition;
    return "";
  }
  if (item.contains("key")) {
    if (!item["key"].is_string()) return "\"key\" must be a key name";
    const auto key = Input::KeyFromName(item["key"].get<std::string>());
    if (!key) return "unknown key \"" + item["key"].get<std::string>() + "\"";
    event.key = *key;
    // A missing "action" becomes JSON null, which equals neither string and so ends in the error
    // below.
    const nlohmann::json action = item.value("action", nlohmann::json());
    if (action == "down")
      event.kind = InputScript::Kind::KeyDown;
    else if (action == "up")
      event.kind = InputScript::Kind::KeyUp;
    else
      return "\"action\" must be \"down\" or \"up\"";
    return "";
  }
  if (item.contains("tap")) {
    if (!item["tap"].is_string() || item["tap"].get<std::string>().empty())
      return "\"tap\" must name an object";
    event.kind = InputScript::Kind::Tap;
    event.target = item["tap"].get<std::string>();
    return "";
  }
  return "needs \"pointer\", \"key\" or \"tap\"";
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
  InputScript script;
  glm::vec2 lastPosition(0.0f);
  size_t start = 0;
  // The bound includes text.size(), so text ending in a newline yields one last empty line, which
  // is skipped. For "a\nb" start goes 0, 2, 4 and the loop ends after two lines. Skipped lines
  // still count, so an error gives the line number an editor shows.
  for (int lineNumber = 1; start <= text.size(); ++lineNumber) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    Event event;
    if (const std::string problem = ParseLine(line, lastPosition, event); !problem.empty()) {
      if (error) *error = "line " + std::to_string(lineNumber) + ": " + problem;
      return std::nullopt;
    }
    script.events_.push_back(event);
    // One tap line makes two events: a tap at frame 10 is released at frame 11, so the button
    // reads as held for a frame in between.
    if (event.kind == Kind::Tap) {
      Event release = event;
      release.kind = Kind::TapRelease;
      ++release.frame;
      script.events_.push_back(release);
    }
  }
  // FeedUpTo stops at the first later event and therefore needs this order. The sort must be
  // stable so that events of one frame play in the order they were written.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
  // A script is the user's own file, not the data folder's: it may be a link or a pipe ("<(...)").
  std::ifstream in(path, std::ios::binary);
  std::optional<std::string> text;
  if (in) text = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!text || in.bad()) {
    LogError("input script: cannot read \"", path, "\"");
    return std::nullopt;
  }
  std::string error;
  auto script = Parse(*text, &error);
  if (!script) LogError("input script: \"", path, "\" ", error);
  return script;
}

void InputScript::SetTapLocator(TapLocator locator) { Locator() = std::move(locator); }

// An unset locator counts as a target that was not found. The outcome and position are kept for
// the matching release.
void InputScript::Tap(const Event& event) {
  const std::optional<glm::vec2> at = Locator() ? Locator()(event.target) : std::nullopt;
  tapPressed_ = at.has_value();
  if (!at) {
    LogError("input script: frame ", event.frame, ": nothing called \"", event.target, "\" on screen to tap");
    return;
  }
  tapPosition_ = *at;
  Input::PushPointerDown(tapPosition_);
}

// Takes everything due up to and including the frame, so events of skipped frames arrive late but
// are not lost. With events at frames 3, 5 and 9, a call with 6 pushes the first two and leaves
// the cursor on the third.
void InputScript::FeedUpTo(int64_t frame) {
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const Event& event = events_[next_];
    switch (event.kind) {
      case Kind::PointerDown:
        Input::PushPointerDown(event.position);
        break;
      case Kind::PointerMove:
        Input::PushPointerMove(event.position);
        break;
      case Kind::PointerUp:
        Input::PushPointerUp(event.position);
        break;
      case Kind::KeyDown:
        Input::PushKeyDown(event.key);
        break;
      case Kind::KeyUp:
        Input::PushKeyUp(event.key);
        break;
      case Kind::Tap:
        Tap(event);
        break;
      case Kind::TapRelease:
        // Releases where the press landed, even if the target has moved since; a tap that found
        // nothing has no press to release.
        if (tapPressed_) Input::PushPointerUp(tapPosition_);
        tapPressed_ = false;
        break;
    }
  }
}

}  // namespace engine
