// Where a run's options come from: the command line natively, the page's query string in the web
// build. Both go through the same table of names into engine::Options.
#pragma once

#include <string>
#include <vector>

namespace app {

/// The options that take no value ("--headless", "?autopilot=1").
const std::vector<std::string>& FlagOptions();

/// Reads this run's options into engine::Options and returns the arguments it did not understand.
/// Natively `argv` ("--seed 7 --autopilot"); on the web the page's query string ("?seed=7&autopilot=1",
/// where a flag is on unless its value is 0 or false), with the browser's own settings added: the
/// packed content, the data folder kept in IndexedDB, and `trace=1` sending the trace to the console
/// and to window.thrusterTrace.
std::vector<std::string> ReadLaunchOptions(int argc, char** argv);

}  // namespace app
