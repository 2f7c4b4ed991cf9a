#include "sdk/native/EventsLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/Http.h"
#include "engine/platform/DataFolder.h"

namespace sdk::native {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));  // no newline yet: torn, caller checks it
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsRecord(const std::string& line) {
  return !line.empty() && nlohmann::json::accept(line) && nlohmann::json::parse(line).is_object();
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written <= 0) return false;
    done += size_t(written);
  }
  return true;
}

}  // namespace

EventsLibrary::EventsLibrary(Settings settings) : settings_(std::move(settings)), engine_(engine::Engine::Current()) {
  if (engine_) hookId_ = engine_->AddHook(engine::FramePhase::Animation, [this] { Pump(); });
}

EventsLibrary::~EventsLibrary() {
  if (engine_ && engine::Engine::Current() == engine_) engine_->RemoveHook(hookId_);
  if (request_) engine::Http::Cancel(request_);
}

void EventsLibrary::Init() {
  started_ = true;
  nextSend_ = 0;
}

void EventsLibrary::TrackFull(const AnalyticsRecord& record) {
  const nlohmann::ordered_json json = record.ToJson();
  engine::trace::Write("analytics", json);
  if (!Append(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"))
    engine::LogWarning("events: the record could not be added to the outbox ", settings_.outboxPath);
}

// One write of a whole line: a crash in between leaves at most this line torn, never an earlier one.
bool EventsLibrary::Append(const std::string& line) {
  const int fd = open(settings_.outboxPath.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string text = line;
  if (!checkedTail_) {
    // An earlier run that died mid-line left no newline; end that line so this record stands alone.
    struct stat info{};
    char last = '\n';
    if (fstat(fd, &info) == 0 && info.st_size > 0 && pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
      text.insert(text.begin(), '\n');
    checkedTail_ = true;
  }
  const bool ok = WriteAll(fd, text) && fdatasync(fd) == 0;
  return close(fd) == 0 && ok;
}

std::vector<std::string> EventsLibrary::OutboxLines() const {
  std::vector<std::string> records;
  if (const auto text = engine::DataFolder::Read(settings_.outboxPath))
    for (std::string& line : SplitLines(*text))
      if (IsRecord(line)) records.push_back(std::move(line));
  return records;
}

void EventsLibrary::Pump() {
  if (!started_ || settings_.collectorUrl.empty() || !engine_) return;
  if (request_) {
    FinishBatch();
    return;
  }
  if (engine_->time().unscaledTime >= nextSend_) StartBatch();
}

void EventsLibrary::StartBatch() {
  nextSend_ = engine_->time().unscaledTime + settings_.sendInterval;
  const auto text = engine::DataFolder::Read(settings_.outboxPath);
  if (!text) return;
  const std::vector<std::string> lines = SplitLines(*text);
  std::string body = "[";
  size_t records = 0;
  linesInFlight_ = 0;
  for (const std::string& line : lines) {
    if (records == settings_.batchSize) break;
    ++linesInFlight_;
    if (!IsRecord(line)) continue;  // a line a crash tore goes with the batch, unsent
    if (records++) body += ',';
    body += line;
  }
  body += ']';
  if (linesInFlight_ == 0) return;
  engine::HttpRequest request;
  request.url = settings_.collectorUrl;
  request.method = "POST";
  request.body = std::move(body);
  request.headers = {{"Content-Type", "application/json"}};
  request.maxBodyBytes = 64u << 10;
  request_ = engine::Http::Send(std::move(request));
  engine::trace::Write("analytics_send", {{"records", records}});
}

void EventsLibrary::FinishBatch() {
  const std::optional<engine::HttpResponse> response = engine::Http::Poll(request_);
  if (!response) return;
  request_ = 0;
  engine::trace::Write("analytics_sent", {{"ok", response->IsSuccess()}, {"status", response->status}});
  if (!response->IsSuccess()) {
    engine::LogInfo("events: the collector did not take the batch (",
                    response->transportOk ? "HTTP " + std::to_string(response->status) : response->error,
                    "); kept for later");
    return;
  }
  // Only this object writes the outbox, on this thread: the lines after the batch are the ones
  // added while it was in flight, and they stay.
  const auto text = engine::DataFolder::Read(settings_.outboxPath);
  if (!text) return;
  const std::vector<std::string> lines = SplitLines(*text);
  // Every kept line ends in a newline, so a torn one can never swallow the next record.
  std::string rest;
  for (size_t i = linesInFlight_; i < lines.size(); ++i) rest += lines[i] + '\n';
  linesInFlight_ = 0;
  if (!engine::DataFolder::WriteAtomic(settings_.outboxPath, rest))
    engine::LogWarning("events: sent records could not be removed from the outbox");
  // More waiting: send the next batch at once.
  if (!rest.empty()) nextSend_ = 0;
}

}  // namespace sdk::native
