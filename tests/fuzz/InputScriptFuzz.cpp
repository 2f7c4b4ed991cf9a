// Input scripts over any text: a script parses or is refused with a line number, and a parsed one
// keeps its events in frame order and feeds every one of them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = engine::InputScript::Parse(text, &error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) {
      std::fprintf(stderr, "refused without a line number: %s\n", error.c_str());
      std::abort();
    }
    return 0;
  }
  const auto& events = script->events();
  for (size_t i = 1; i < events.size(); ++i)
    if (events[i].frame < events[i - 1].frame) {
      std::fprintf(stderr, "events out of frame order\n");
      std::abort();
    }
  if (!events.empty()) script->FeedUpTo(events.back().frame);
  if (!script->finished()) {
    std::fprintf(stderr, "a parsed event was never fed\n");
    std::abort();
  }
  return 0;
}
