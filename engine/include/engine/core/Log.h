// Log lines for people: one line each, to stderr, with a level prefix.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Writes one line "[level] message" to stderr (and to the capture buffer when one is set).
void LogLine(LogLevel level, const std::string& message);

/// Starts keeping every log line in memory, for tests that assert on what was logged.
void BeginLogCapture();
/// Returns the lines logged since BeginLogCapture and stops capturing.
std::string EndLogCapture();

/// Appends `value` as an output stream writes it (numbers to 6 significant digits, bools as 1 and
/// 0). Text and numbers go without a stream: a log line then needs no descriptor and no type check
/// of a stream, even in a process out of file descriptors (the sanitizers' checks need one).
template <typename T>
void AppendTo(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? '1' : '0';
  } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                       std::is_same_v<T, unsigned char>) {
    out += char(value);
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    out += text;
  } else if constexpr (std::is_convertible_v<const T&, const char*>) {
    if (const char* text = value) out += text;
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out += std::string_view(value);
  } else {
    std::ostringstream stream;
    stream << value;
    out += stream.str();
  }
}

template <typename... Args>
std::string Concat(const Args&... args) {
  std::string out;
  (AppendTo(out, args), ...);
  return out;
}

template <typename... Args>
void LogInfo(const Args&... args) {
  LogLine(LogLevel::Info, Concat(args...));
}
template <typename... Args>
void LogWarning(const Args&... args) {
  LogLine(LogLevel::Warning, Concat(args...));
}
template <typename... Args>
void LogError(const Args&... args) {
  LogLine(LogLevel::Error, Concat(args...));
}

}  // namespace engine
