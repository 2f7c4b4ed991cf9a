/*
 * Turns a fatal signal into a small text report on disk. Install prepares what the handler cannot
 * safely do itself: it builds both file paths and registers a separate stack before hooking the
 * signals. OnFatalSignal then writes to the temporary path from those static buffers, renames the
 * file to the report path and raises the signal again.
 */
#include "sdk/native/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace sdk::native {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kPathMax = 1024;
constexpr int kMaxFrames = 64;

// Everything the handler touches is ready before it runs: it may only make async-signal-safe calls.
char gReportPath[kPathMax];
char gTempPath[kPathMax];
bool gInstalled = false;
alignas(16) char gAlternateStack[64 * 1024];

// A single write may take just part of the text, so the loop resumes after the bytes accepted; an
// error or zero drops the rest.
void WriteText(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(fd, text, left);
    if (written <= 0) return;
    text += written;
    left -= size_t(written);
  }
}

// Fills the buffer from its right end without stdio: -42 stores '2', '4', then '-', and printing
// starts there.
void WriteNumber(int fd, long value) {
  char digits[24];
  int at = int(sizeof digits) - 1;
  digits[at] = '\0';
  const bool negative = value < 0;
  // Unsigned negation also covers the lowest long, whose magnitude does not fit a long.
  unsigned long magnitude = negative ? 0ul - (unsigned long)value : (unsigned long)value;
  do {
    digits[--at] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude && at > 1);
  if (negative) digits[--at] = '-';
  WriteText(fd, digits + at);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
  }
  return "signal";
}

void OnFatalSignal(int signal) {
  const int fd = open(gTempPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    WriteText(fd, "signal ");
    WriteNumber(fd, signal);
    WriteText(fd, " ");
    WriteText(fd, SignalName(signal));
    WriteText(fd, "\nbacktrace:\n");
    void* frames[kMaxFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), fd);
    // Flushed before the rename, so the final name does not appear ahead of its contents.
    fsync(fd);
    close(fd);
    rename(gTempPath, gReportPath);
  }
  // SA_RESETHAND restored the default action: dying now leaves the usual exit status and core.
  raise(signal);
}

}  // namespace

bool CrashHandler::Install(const std::string& folder) {
  const long long now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  char name[96];
  // Padding the seconds to 12 digits makes text order match time order: 1700000000 becomes
  // 001700000000.
  std::snprintf(name, sizeof name, "%s%012lld_%ld%s", kPrefix, now, long(getpid()), kSuffix);
  const std::string report = folder + name;
  const std::string temp = report + ".part";
  // The longer of the two paths is checked, so both fit with their terminators: 1023 characters
  // pass, 1024 do not.
  if (temp.size() >= kPathMax) return false;
  std::memcpy(gReportPath, report.c_str(), report.size() + 1);
  std::memcpy(gTempPath, temp.c_str(), temp.size() + 1);

  // The first backtrace() loads the unwinder, which allocates: do it now, not inside the handler.
  void* warmUp[1];
  backtrace(warmUp, 1);

  stack_t stack{};
  stack.ss_sp = gAlternateStack;
  stack.ss_size = sizeof gAlternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action{};
  action.sa_handler = OnFatalSignal;
  // SA_ONSTACK lets the handler run even when the crash was a stack overflow.
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  bool ok = true;
  // sigaction comes before "&& ok", so one failure does not skip the remaining signals.
  for (int number : kSignals) ok = sigaction(number, &action, nullptr) == 0 && ok;
  gInstalled = true;
  return ok;
}

void CrashHandler::Uninstall() {
  for (int number : kSignals) ::signal(number, SIG_DFL);
  gInstalled = false;
}

std::string CrashHandler::ReportPath() { return gInstalled ? gReportPath : ""; }

}  // namespace sdk::native
