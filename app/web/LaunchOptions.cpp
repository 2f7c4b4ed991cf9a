// In the browser the options are the page's query string: "?seed=5&autopilot=1&forced-track=3"
// reads as "--seed 5 --autopilot --forced-track 3" does on the command line.
#include "LaunchOptions.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/platform/Options.h"

// clang-format off
// The query's pairs as a JSON array of [name, value], decoded by the browser.
EM_JS(char*, thrustercup_query_pairs, (), {
  const pairs = [];
  new URLSearchParams(location.search).forEach((value, name) => pairs.push([name, value]));
  const text = JSON.stringify(pairs);
  const length = lengthBytesUTF8(text) + 1;
  const pointer = _malloc(length);
  stringToUTF8(text, pointer, length);
  return pointer;
});
// clang-format on

namespace app {

namespace {

// The content and fonts are packed with the page; the data folder is the one kept in IndexedDB
// (engine/src/platform/web/DataFolderStore.js); trace lines written to the trace device go to the
// console and to window.thrusterTrace (app/web/TraceDevice.js).
constexpr const char* kPackedContent = "/assets";
constexpr const char* kDataFolder = "/data";
constexpr const char* kTraceDevice = "/dev/thrustercup-trace";

bool IsOff(const std::string& value) { return value == "0" || value == "false" || value == "no"; }

}  // namespace

std::vector<std::string> ReadLaunchOptions(int, char**) {
  std::vector<std::string> args = {"thrustercup", std::string("--assets=") + kPackedContent,
                                   std::string("--data-dir=") + kDataFolder};
  char* text = thrustercup_query_pairs();
  const auto pairs = nlohmann::json::parse(text, nullptr, false);
  std::free(text);
  const auto& flags = FlagOptions();
  for (const auto& pair : pairs.is_array() ? pairs : nlohmann::json::array()) {
    const std::string name = pair.at(0).get<std::string>(), value = pair.at(1).get<std::string>();
    if (name == "trace") {
      // The page has no files to write a trace to: "trace=1" is the console and the page's array.
      if (!IsOff(value)) args.push_back(std::string("--trace=") + kTraceDevice);
    } else if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
      if (!IsOff(value)) args.push_back("--" + name);
    } else {
      args.push_back("--" + name + "=" + value);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return engine::Options::Parse(int(argv.size()), argv.data(), flags);
}

}  // namespace app
