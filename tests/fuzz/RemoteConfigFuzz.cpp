// The SDK's remote configuration over any answer a server could send: it is taken or refused with
// a reason (never a crash, never a throw), and a document it takes finds its own placements and
// groups and builds its message index in every language.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sdk/RemoteConfig.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  std::optional<sdk::RemoteConfig> config = sdk::RemoteConfig::Parse(text, &why);
  if (!config) {
    if (why.empty()) Fail("refused without a reason");
    return 0;
  }
  for (const sdk::RemoteConfigAdsPlace& place : config->ads_places) {
    const sdk::RemoteConfigAdsPlace* found = config->FindPlace(place.place);
    if (!found || found->place != place.place) Fail("a placement of the document is not found by its name");
  }
  for (const sdk::RemoteConfigAdsGroup& group : config->ads_groups) {
    const sdk::RemoteConfigAdsGroup* found = config->FindGroup(group.group);
    if (!found || found->group != group.group) Fail("a group of the document is not found by its name");
  }
  for (const char* language : {"en", "ru", "de", "fr", "es", "it", "pt", "ja", "zh", "ko", "ar", "xx"}) {
    config->BuildMessageIndex(language);
    size_t texts = 0;
    for (const auto& [code, list] : config->messageIndex) texts += list.size();
    if (texts != config->game_messages.size()) Fail("the message index lost or made up a text");
  }
  return 0;
}
