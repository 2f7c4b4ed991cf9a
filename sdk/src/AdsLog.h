// The ad log: one line per placement request in "ads-log.jsonl" in the data folder, and one
// "ad_decision" trace event, so a publisher can see why an advertisement showed or did not.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "AdDecision.h"

namespace sdk {

class AdsLog {
 public:
  /// Lines the file keeps; past it the oldest go.
  static constexpr size_t kMaxLines = 500;
  /// The file's name in the data folder.
  static constexpr const char* kFileName = "ads-log.jsonl";

  /// Traces the decision and appends it to the log with the SDK's time (whole seconds, UTC). Does
  /// nothing while the log is switched off (SdkSettings::adsLog).
  void Write(const AdDecision& decision);

 private:
  void Load();
  bool loaded_ = false;
  bool failed_ = false;  // said once
  std::deque<std::string> lines_;
};

}  // namespace sdk
