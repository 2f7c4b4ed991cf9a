// The run trace: JSON Lines, one event a line, for QA, balancing, bug reports and end-to-end tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::trace {

using Fields = nlohmann::ordered_json;

/// Starts writing to `path` (truncated). Returns false, with a log line, when it cannot be opened.
bool Open(const std::string& path);
void Close();

/// Writes {"frame","t","rt","ev", ...fields} with the current engine's clock. Cheap when no sink.
/// `fields` must be a JSON object (or null).
void Write(std::string_view event, const Fields& fields = Fields::object());

/// Keeps every event in memory too (tests read them with Captured()).
void StartCapture();
void StopCapture();
const std::vector<Fields>& Captured();
/// Captured events with this name.
std::vector<Fields> CapturedEvents(std::string_view event);

}  // namespace engine::trace
