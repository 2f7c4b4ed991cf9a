// Natively the options are the command line.
#include "LaunchOptions.h"

#include "engine/platform/Options.h"

namespace app {

std::vector<std::string> ReadLaunchOptions(int argc, char** argv) {
  return engine::Options::Parse(argc, argv, FlagOptions());
}

}  // namespace app
