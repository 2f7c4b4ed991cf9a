/*
 * Writes events as JSON objects, one per line, to a file, to an in-memory capture, or to both.
 * Write stamps each event with the current engine's frame and clocks before adding the caller's
 * fields. File and capture are switched independently and share one static Sinks.
 */
#include "engine/core/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::trace {

namespace {

struct Sinks {
  std::FILE* file = nullptr;
  bool capturing = false;
  std::vector<Fields> captured;
};

Sinks& TheSinks() {
  static Sinks sinks;
  return sinks;
}

// Four decimals keep lines short and make the virtual clock's values read as they are meant.
double Rounded(double seconds) { return std::round(seconds * 1e4) / 1e4; }

}  // namespace

bool Open(const std::string& path) {
  // Closes an earlier trace first, so its handle is not leaked; mode "w" then empties an existing
  // file.
  Close();
  TheSinks().file = std::fopen(path.c_str(), "w");
  if (!TheSinks().file) LogError("trace: cannot open \"", path, "\" for writing");
  return TheSinks().file != nullptr;
}

void Close() {
  if (TheSinks().file) std::fclose(TheSinks().file);
  TheSinks().file = nullptr;
}

void Write(std::string_view event, const Fields& fields) {
  Sinks& sinks = TheSinks();
  if (!sinks.file && !sinks.capturing) return;
  Fields line = Fields::object();
  const Engine* engine = Engine::Current();
  const TimeState* clock = engine ? &const_cast<Engine*>(engine)->time() : nullptr;
  line["frame"] = clock ? clock->frameCount : 0;
  // Without a current engine the stamps are zero. A time of 1.23456 is written as 1.2346.
  line["t"] = clock ? Rounded(clock->time) : 0.0;
  line["rt"] = clock ? Rounded(clock->unscaledTime) : 0.0;
  line["ev"] = std::string(event);
  // Fields are copied after the stamps, so a field called "t" or "ev" replaces the stamp.
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  if (sinks.file) {
    // The replace handler substitutes invalid UTF-8 instead of throwing in the middle of a trace.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(sinks.file, "%s\n", text.c_str());
    std::fflush(sinks.file);  // a crash must not lose the events that led to it
  }
  if (sinks.capturing) sinks.captured.push_back(std::move(line));
}

void StartCapture() {
  TheSinks().capturing = true;
  TheSinks().captured.clear();
}

// Discards the captured lines too, so read them before stopping.
void StopCapture() {
  TheSinks().capturing = false;
  TheSinks().captured.clear();
}

const std::vector<Fields>& Captured() { return TheSinks().captured; }

std::vector<Fields> CapturedEvents(std::string_view event) {
  std::vector<Fields> matching;
  for (const Fields& line : TheSinks().captured)
    if (line["ev"] == event) matching.push_back(line);
  return matching;
}

}  // namespace engine::trace
