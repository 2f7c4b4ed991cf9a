/*
 * Writes log lines to stderr and, between BeginLogCapture and EndLogCapture, also appends them to
 * one string shared by all callers.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <optional>

namespace engine {

namespace {
std::optional<std::string>& Capture() {
  static std::optional<std::string> capture;
  return capture;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void LogLine(LogLevel level, const std::string& message) {
  std::fprintf(stderr, "[%s] %s\n", Prefix(level), message.c_str());
  // An unset optional means no capture is running; an empty string is a running capture without
  // lines yet.
  if (auto& capture = Capture()) *capture += std::string(Prefix(level)) + ": " + message + "\n";
}

void BeginLogCapture() { Capture() = std::string(); }

std::string EndLogCapture() {
  std::string lines = Capture().value_or("");
  Capture().reset();
  return lines;
}

}  // namespace engine
