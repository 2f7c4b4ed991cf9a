/*
 * Lists, reads and deletes the report files in one folder. Pending and Remove share the same name
 * test, so other files there are neither returned nor deleted.
 */
#include "sdk/native/CrashReportFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "sdk/native/CrashHandler.h"

namespace sdk::native {

namespace {
bool IsReportName(const std::string& name) {
  const std::string prefix = CrashHandler::kPrefix;
  const std::string suffix = CrashHandler::kSuffix;
  // The size test runs first, which keeps the subtraction below from wrapping; a name that is just
  // prefix plus suffix is refused.
  return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

std::vector<CrashReports::Report> CrashReportFolder::Pending() {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && IsReportName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<Report> reports;
  for (const std::string& name : names) {
    std::optional<std::string> text = engine::DataFolder::Read(folder_ + name);
    if (!text) continue;
    if (text->size() > kMaxReportBytes) text->resize(kMaxReportBytes);
    reports.push_back({name, std::move(*text)});
  }
  return reports;
}

void CrashReportFolder::Remove(const std::string& id) {
  if (!IsReportName(id) || id.find('/') != std::string::npos) return;
  std::error_code error;
  // remove returns false without an error when the file is already gone, so that case is not
  // logged.
  if (!std::filesystem::remove(folder_ + id, error) && error)
    engine::LogWarning("crash report ", id, " could not be removed: ", error.message());
}

}  // namespace sdk::native
