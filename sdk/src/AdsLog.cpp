/*
 * Each decision is turned into a JSON line, appended to an in-memory queue, and the whole queue is
 * then written back over the log file. The first write pulls in the lines already on disk, so Load
 * must run before anything is appended, or the rewrite would erase them.
 */
#include "AdsLog.h"

#include "SdkServices.h"
#include "Utils.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace sdk {

namespace {
bool IsLine(const std::string& line) { return !line.empty() && line.front() == '{'; }
}  // namespace

// What earlier runs logged stays, up to the bound: a publisher reads the log across sessions.
void AdsLog::Load() {
  // Set before the read, so a missing file is not looked for again on the next write.
  loaded_ = true;
  const std::optional<std::string> text =
      SdkServices::Get().files().Read(SdkServices::Get().DataFile(kFileName));
  if (!text) return;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    // A last line without a newline ends at the text's end; start then passes it and the loop
    // stops.
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    if (IsLine(line)) lines_.push_back(std::move(line));
    start = end + 1;
  }
  while (lines_.size() > kMaxLines) lines_.pop_front();
}

void AdsLog::Write(const AdDecision& decision) {
  SdkServices& services = SdkServices::Get();
  if (!services.settings().adsLog) return;
  const nlohmann::ordered_json json = decision.ToJson();
  engine::trace::Write("ad_decision", json);
  if (!loaded_) Load();
  nlohmann::ordered_json line = {{"time", Utils::currentTimestamp()}};
  line.update(json);
  // Invalid UTF-8 in a placement name is replaced here; the default handler would throw.
  lines_.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  while (lines_.size() > kMaxLines) lines_.pop_front();
  std::string text;
  for (const std::string& kept : lines_) text += kept + '\n';
  if (!services.files().WriteAtomic(services.DataFile(kFileName), text) && !failed_) {
    failed_ = true;
    engine::LogWarning("Zarvek: the ad log could not be written; decisions still go to the trace");
  }
}

}  // namespace sdk
