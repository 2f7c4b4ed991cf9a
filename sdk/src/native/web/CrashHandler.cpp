// The crash handler has no web side: a page has no signals to catch and no folder of its own to
// leave a report in after it dies; the browser's console shows what stopped the game instead.
#include "sdk/native/CrashHandler.h"

namespace sdk::native {

bool CrashHandler::Install(const std::string&) { return true; }

void CrashHandler::Uninstall() {}

std::string CrashHandler::ReportPath() { return ""; }

}  // namespace sdk::native
