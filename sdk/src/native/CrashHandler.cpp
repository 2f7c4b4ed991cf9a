/*
 * Writes a short text report with the signal and a backtrace when the process dies of a fatal
 * signal. Install() does the work that is not allowed in a signal handler: it fixes the paths,
 * records the loaded objects, loads the unwinder and sets up a separate stack. OnFatalSignal()
 * then only reads those static buffers, writes a ".part" file, renames it to its final name and
 * raises the signal again. A file under the final name is therefore one the handler got to the end
 * of.
 */
#include "sdk/native/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
// A stack overflow leaves the handler no room on the normal stack, so it runs on this one.
alignas(16) char gAlternateStack[64 * 1024];

// write() may take only part of the text, so the loop goes on with the rest. On an error it gives
// up quietly, since the handler has nobody to tell.
void WriteText(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(fd, text, left);
    if (written <= 0) return;
    text += written;
    left -= size_t(written);
  }
}

// Builds the digits by hand from the back, because printf functions are not async-signal-safe: -42
// stores '2', '4', then '-'.
void WriteNumber(int fd, long value) {
  char digits[24];
  int at = int(sizeof digits) - 1;
  digits[at] = '\0';
  const bool negative = value < 0;
  // Negating as unsigned also works for the smallest long, whose magnitude does not fit in a long.
  unsigned long magnitude = negative ? 0ul - (unsigned long)value : (unsigned long)value;
  do {
    digits[--at] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude && at > 1);
  if (negative) digits[--at] = '-';
  WriteText(fd, digits + at);
}

// The loaded objects, taken when installing: a report names a frame as "object+0xoffset", which
// symbolises against the build and gives away neither install paths nor where the address space was
// laid out.
struct Module {
  uintptr_t base;  // load bias: offsets from it are the object's own addresses
  uintptr_t start, end;
  char name[64];
};
constexpr int kMaxModules = 128;
Module gModules[kMaxModules];
int gModuleCount = 0;

void CopyBaseName(const char* path, char* out, size_t size) {
  const char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  std::snprintf(out, size, "%s", *name ? name : "?");
}

int AddModule(dl_phdr_info* info, size_t, void*) {
  // A nonzero result ends the walk. Frames in objects beyond the table's limit are reported as
  // "?".
  if (gModuleCount == kMaxModules) return 1;
  uintptr_t start = UINTPTR_MAX, end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    // The span runs from the lowest to the highest loadable segment, so gaps between segments
    // count as part of the object.
    start = std::min<uintptr_t>(start, info->dlpi_addr + header.p_vaddr);
    end = std::max<uintptr_t>(end, info->dlpi_addr + header.p_vaddr + header.p_memsz);
  }
  if (start >= end) return 0;
  Module& module = gModules[gModuleCount++];
  module.base = info->dlpi_addr;
  module.start = start;
  module.end = end;
  if (info->dlpi_name && *info->dlpi_name) {
    CopyBaseName(info->dlpi_name, module.name, sizeof module.name);
  } else {
    // The executable itself has no name here; the kernel knows it.
    char self[kPathMax] = "";
    // readlink() adds no terminator, so one byte is kept free for it.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) self[length] = '\0';
    CopyBaseName(length > 0 ? self : "program", module.name, sizeof module.name);
  }
  return 0;
}

void WriteHex(int fd, uintptr_t value) {
  // Room for "0x", two digits per byte and the terminator: 19 characters for a 64-bit address.
  char digits[2 + 2 * sizeof value + 1];
  int at = int(sizeof digits) - 1;
  digits[at] = '\0';
  do {
    digits[--at] = "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value && at > 2);
  digits[--at] = 'x';
  digits[--at] = '0';
  WriteText(fd, digits + at);
}

// With an object based at 0x7f0000000000, the address 0x7f0000001234 becomes "name+0x1234". An
// address outside the recorded objects, such as one in a library loaded after Install(), becomes
// "?".
void WriteFrame(int fd, int index, uintptr_t address) {
  WriteText(fd, "#");
  WriteNumber(fd, index);
  WriteText(fd, " ");
  for (int i = 0; i < gModuleCount; ++i) {
    if (address < gModules[i].start || address >= gModules[i].end) continue;
    WriteText(fd, gModules[i].name);
    WriteText(fd, "+");
    WriteHex(fd, address - gModules[i].base);
    WriteText(fd, "\n");
    return;
  }
  WriteText(fd, "?\n");
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGILL:
      return "SIGILL";
    case SIGFPE:
      return "SIGFPE";
    case SIGABRT:
      return "SIGABRT";
  }
  return "signal";
}

void OnFatalSignal(int signal) {
  // If the file cannot be opened the report is lost, but the signal is still raised below.
  const int fd = open(gTempPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    WriteText(fd, "signal ");
    WriteNumber(fd, signal);
    WriteText(fd, " ");
    WriteText(fd, SignalName(signal));
    WriteText(fd, "\nbacktrace:\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    for (int i = 0; i < count; ++i) WriteFrame(fd, i, reinterpret_cast<uintptr_t>(frames[i]));
    // Flushed before the rename, so the final name does not reach the disk ahead of the contents.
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
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  char name[96];
  // The time is padded to 12 digits, 1700000000 giving 001700000000, so sorting the names as text
  // also sorts them by age.
  std::snprintf(name, sizeof name, "%s%012lld_%ld%s", kPrefix, now, long(getpid()), kSuffix);
  const std::string report = folder + name;
  const std::string temp = report + ".part";
  // The temporary path is the longer one, so this check covers both buffers, terminators included.
  if (temp.size() >= kPathMax) return false;
  std::memcpy(gReportPath, report.c_str(), report.size() + 1);
  std::memcpy(gTempPath, temp.c_str(), temp.size() + 1);

  gModuleCount = 0;
  dl_iterate_phdr(AddModule, nullptr);

  // The first backtrace() loads the unwinder, which allocates: do it now, not inside the handler.
  void* warmUp[1];
  backtrace(warmUp, 1);

  stack_t stack{};
  stack.ss_sp = gAlternateStack;
  stack.ss_size = sizeof gAlternateStack;
  // The kernel keeps this setting per thread: it applies to the thread that calls Install().
  sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  bool ok = true;
  // sigaction() stands before ok, so one failure does not keep the remaining signals from being
  // set.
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
