// The crash reports earlier runs left in the data folder (see CrashHandler).
#pragma once

#include "sdk/SdkPorts.h"

namespace sdk::native {

class CrashReportFolder final : public CrashReports {
 public:
  /// Longer reports are cut: the record's text field is not a place for whole core dumps.
  static constexpr size_t kMaxReportBytes = 4096;

  /// `folder` ends in '/'.
  explicit CrashReportFolder(std::string folder) : folder_(std::move(folder)) {}

  /// Complete reports, oldest first; the id is the file name. Reports half-written when the
  /// process died twice are never listed.
  std::vector<Report> Pending() override;
  void Remove(const std::string& id) override;

 private:
  std::string folder_;
};

}  // namespace sdk::native
