// Log lines for people: one line each, to stderr, with a level prefix.
#pragma once

#include <sstream>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Writes one line "[level] message" to stderr (and to the capture buffer when one is set).
void LogLine(LogLevel level, const std::string& message);

/// Starts keeping every log line in memory, for tests that assert on what was logged.
void BeginLogCapture();
/// Returns the lines logged since BeginLogCapture and stops capturing.
std::string EndLogCapture();

template <typename... Args>
std::string Concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

template <typename... Args>
void LogInfo(const Args&... args) { LogLine(LogLevel::Info, Concat(args...)); }
template <typename... Args>
void LogWarning(const Args&... args) { LogLine(LogLevel::Warning, Concat(args...)); }
template <typename... Args>
void LogError(const Args&... args) { LogLine(LogLevel::Error, Concat(args...)); }

}  // namespace engine
