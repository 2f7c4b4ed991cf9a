// Writes a report (signal, backtrace) to the data folder when the process dies of a fatal signal;
// the SDK's next start sends each report and removes it. Frames read "#3 thrustercup+0x1a2b3c": the
// object's file name and the address inside it, never an install path or a randomised address.
#pragma once

#include <string>

namespace sdk::native {

class CrashHandler {
 public:
  /// Report files are "crash_<seconds since 1970, 12 digits>_<pid>.txt", so names sort oldest first.
  static constexpr const char* kPrefix = "crash_";
  static constexpr const char* kSuffix = ".txt";

  /// Handles SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, on an alternate stack so a stack overflow
  /// is reported too. The report goes to `folder` (with a trailing '/'), named when installed; after
  /// writing it the signal is raised again with the default action, so the process still dies as
  /// it would have. Installing again moves the report to the new folder. False when a path is too
  /// long or a handler could not be set.
  static bool Install(const std::string& folder);
  /// Puts the default actions back (tests).
  static void Uninstall();
  /// The file the next crash writes ("" when not installed).
  static std::string ReportPath();
};

}  // namespace sdk::native
