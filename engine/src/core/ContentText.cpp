// The text of content files: two-space indentation, with any value that fits on a line of 100
// characters kept on one line (short number lists, small components).
#include "engine/core/Content.h"

namespace engine::content {

namespace {

void FormatValue(const Json& value, int indent, std::string& out);

// Recurses to build the whole value without a line break. It puts a space after each comma and
// colon, which a plain dump() leaves out, and empty containers come out as {} or [].
std::string OneLine(const Json& value) {
  if (value.is_object()) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      out += (first ? "" : ", ") + Json(key).dump() + ": " + OneLine(item);
      first = false;
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + OneLine(value[i]);
    return out + "]";
  }
  return value.dump();
}

void FormatValue(const Json& value, int indent, std::string& out) {
  constexpr size_t kWidth = 100;
  const std::string line = OneLine(value);
  // The indent counts toward the width: at indent 2, 98 characters stay on one line and 99 are
  // split. Scalars and empty containers have nothing to split, so they go out whole at any length.
  if ((!value.is_object() && !value.is_array()) || value.empty() || indent + line.size() <= kWidth) {
    out += line;
    return;
  }
  const std::string pad(size_t(indent) + 2, ' ');
  if (value.is_object()) {
    // No padding before the bracket, because the caller has already written the indentation and
    // any key.
    out += "{\n";
    size_t i = 0;
    for (const auto& [key, item] : value.items()) {
      out += pad + Json(key).dump() + ": ";
      FormatValue(item, indent + 2, out);
      // The increment comes before the comparison, so the last member gets no comma, which JSON
      // forbids there.
      out += ++i < value.size() ? ",\n" : "\n";
    }
    out += std::string(size_t(indent), ' ') + "}";
  } else {
    out += "[\n";
    for (size_t i = 0; i < value.size(); ++i) {
      out += pad;
      FormatValue(value[i], indent + 2, out);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(size_t(indent), ' ') + "]";
  }
}

}  // namespace

std::string Format(const Json& file) {
  std::string out;
  FormatValue(file, 0, out);
  return out + "\n";
}

}  // namespace engine::content
