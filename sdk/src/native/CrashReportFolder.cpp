#include "native/CrashReportFolder.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "sdk/native/CrashHandler.h"

namespace sdk::native {

namespace {

constexpr const char* kPartSuffix = ".part";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsReportName(const std::string& name) {
  const std::string prefix = CrashHandler::kPrefix;
  const std::string suffix = CrashHandler::kSuffix;
  return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         EndsWith(name, suffix);
}

// "crash_<time>_<pid>.txt.part": the pid of the process that was writing it, 0 when unreadable.
long PartOwner(const std::string& name) {
  if (!EndsWith(name, kPartSuffix)) return 0;
  const std::string report = name.substr(0, name.size() - std::string(kPartSuffix).size());
  if (!IsReportName(report)) return 0;
  const size_t underscore = report.rfind('_');
  const std::string pid = report.substr(
      underscore + 1, report.size() - std::string(CrashHandler::kSuffix).size() - underscore - 1);
  if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stol(pid);
}

bool ProcessAlive(long pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

}  // namespace

std::vector<CrashReports::Report> CrashReportFolder::Pending() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  int odd = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    // symlink_status: a link named like a report is the link, never what it points at.
    const fs::file_status status = entry.symlink_status(error);
    if (error) continue;
    if (const long owner = PartOwner(name); owner > 0 && fs::is_regular_file(status)) {
      // A report the handler never finished; its process is gone, so it never will be.
      if (!ProcessAlive(owner)) fs::remove(entry.path(), error);
      continue;
    }
    if (!IsReportName(name)) continue;
    if (fs::is_regular_file(status)) {
      names.push_back(name);
    } else {
      ++odd;
      if (!fs::is_directory(status)) fs::remove(entry.path(), error);  // removes the link, not its target
    }
  }
  if (odd > 0)
    engine::LogWarning("crash reports: skipped ", odd, " entr", odd == 1 ? "y" : "ies",
                       " named like a report in ", folder_,
                       " that are not regular files (links are removed unread)");
  std::sort(names.begin(), names.end());
  std::vector<Report> reports;
  for (const std::string& name : names) {
    if (RemovedOversized(name)) continue;
    std::optional<std::string> text = engine::DataFolder::Read(folder_ + name, kMaxReportFileBytes);
    if (!text) continue;
    if (text->size() > kMaxReportBytes) text->resize(kMaxReportBytes);
    reports.push_back({name, std::move(*text)});
  }
  return reports;
}

// The handler writes a few kilobytes; anything this large is not its report, and left in place it
// would be skipped again on every start.
bool CrashReportFolder::RemovedOversized(const std::string& name) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(folder_ + name, error);
  if (error || size <= kMaxReportFileBytes) return false;
  std::filesystem::remove(folder_ + name, error);
  engine::LogWarning("crash reports: ", name, " has ", size, " bytes, more than a report may have; ",
                     error ? "it could not be removed: " + error.message() : std::string("removed unread"));
  return true;
}

// An id is a file name inside the folder: nothing that could name a file elsewhere.
bool CrashReportFolder::IsSafeId(const std::string& id) {
  return IsReportName(id) && id.find_first_of(std::string("/\\\0", 3)) == std::string::npos &&
         id.find("..") == std::string::npos;
}

bool CrashReportFolder::Remove(const std::string& id) {
  if (!IsSafeId(id)) return false;
  std::error_code error;
  std::filesystem::remove(folder_ + id, error);
  if (!error) return true;
  engine::LogWarning("crash report ", id, " could not be removed: ", error.message());
  return false;
}

}  // namespace sdk::native
