// The crash reports earlier runs left in the data folder (see CrashHandler).
#pragma once

#include "sdk/SdkPorts.h"

namespace sdk::native {

class CrashReportFolder final : public CrashReports {
 public:
  /// Longer reports are cut: the record's text field is not a place for whole core dumps.
  static constexpr size_t kMaxReportBytes = 4096;
  /// A report file larger than this is not a report the handler wrote; it is skipped unread.
  static constexpr size_t kMaxReportFileBytes = 1u << 20;

  /// `folder` ends in '/'.
  explicit CrashReportFolder(std::string folder) : folder_(std::move(folder)) {}

  /// Complete reports, oldest first; the id is the file name. Only regular files are read: an entry
  /// with a report's name that is a link or anything else is never read or sent; it is removed (a
  /// folder is left) with one log line, as is a report over kMaxReportFileBytes. Reports
  /// half-written when the process died twice are never listed, and those of dead processes are
  /// removed.
  std::vector<Report> Pending() override;
  /// Refuses (false) an id that is not a report's file name: one with a separator or "..".
  bool Remove(const std::string& id) override;

 private:
  static bool IsSafeId(const std::string& id);
  bool RemovedOversized(const std::string& name);

  std::string folder_;
};

}  // namespace sdk::native
