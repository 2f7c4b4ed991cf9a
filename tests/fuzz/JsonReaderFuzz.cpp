// The content reader against nlohmann's parser, which reads the same JSON. For every text:
// - both read it, to the same values (numbers to the same doubles, strings to the same bytes);
// - or both refuse it, the reader at the byte where nlohmann stops;
// - or the reader refuses it at one of its limits (nesting, string or list length), which nlohmann
//   does not have;
// - or the reader keeps a number too large for a double, where nlohmann stops.
// Whatever the reader holds, walking it and showing it in a message cannot fail. nlohmann takes a
// NUL byte for the end of the text; JSON allows none anywhere, so the reader refuses every text
// with one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/JsonIn.h"

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Disagree(const char* what) {
  std::fprintf(stderr, "reader and nlohmann disagree: %s\n", what);
  std::abort();
}

bool IsLimit(const engine::JsonError& error) {
  const std::string_view message = error.what();
  return message.find("nested deeper than") != std::string_view::npos ||
         message.find("a string of more than") != std::string_view::npos ||
         message.find("of more than") != std::string_view::npos;
}

bool HasOutOfRange(const engine::JsonIn& value) {
  if (value.kind() == engine::JsonIn::Kind::OutOfRange) return true;
  for (size_t i = 0; i < value.size(); ++i)
    if (HasOutOfRange(value[i])) return true;
  return false;
}

// Every accessor on every value, as the loader and messages use them.
void Walk(const engine::JsonIn& value) {
  (void)value.dump(40);
  (void)value.number();
  (void)value.integer();
  (void)value.string();
  for (size_t i = 0; i < value.size(); ++i) {
    (void)value.key(i);
    Walk(value[i]);
  }
  if (value.is_object() && value.size() > 0) (void)value.find(value.key(0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool hasNul = text.find('\0') != std::string_view::npos;
  Json expected;
  bool nlohmannReads = true, nlohmannOutOfRange = false;
  size_t nlohmannByte = 0;
  try {
    expected = Json::parse(text);
  } catch (const Json::parse_error& error) {
    nlohmannReads = false;
    nlohmannByte = error.byte;
  } catch (const Json::out_of_range&) {
    nlohmannReads = false;
    nlohmannOutOfRange = true;
  }
  try {
    const engine::JsonDocument document = engine::JsonDocument::Parse(text);
    Walk(document.root());
    if (hasNul) Disagree("the reader reads a text with a NUL byte");
    if (nlohmannReads) {
      if (document.root().ToJson().dump() != expected.dump()) Disagree("different values");
    } else if (!nlohmannOutOfRange) {
      Disagree("the reader reads text nlohmann refuses");
    } else if (!HasOutOfRange(document.root())) {
      Disagree("nlohmann finds a number out of range that the reader does not keep");
    }
  } catch (const engine::JsonError& error) {
    if (IsLimit(error)) return 0;
    if (nlohmannReads && !hasNul) Disagree("the reader refuses text nlohmann reads");
    if (!nlohmannReads && !nlohmannOutOfRange && error.byte() != nlohmannByte)
      Disagree("refused at another byte");
  }
  return 0;
}
