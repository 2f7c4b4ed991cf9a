// The promotion list over any answer: it is refused with a reason, or every line of its "lines" is
// either kept (with the creative it cannot do without) or dropped alone with a reason; nothing is
// lost without one, nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "PlimvoResponse.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<sdk::PlimvoResponse> response = sdk::PlimvoResponse::Parse(text, &why);
  if (!response) {
    if (why.empty()) Fail("refused without a reason");
    return 0;
  }
  for (const sdk::PlimvoResponseLine& line : response->lines)
    if (line.creative_type.empty() || line.creative_url.empty()) Fail("a line without its creative was kept");
  for (const std::string& reason : response->dropped)
    if (reason.empty()) Fail("a line was dropped without a reason");
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("lines") || !doc["lines"].is_array())
    Fail("took an answer with no list");
  if (response->lines.size() + response->dropped.size() != doc["lines"].size())
    Fail("lines were neither kept nor dropped");
  return 0;
}
