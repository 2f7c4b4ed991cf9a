#include "native/EventsLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

#include "Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/Http.h"
#include "engine/platform/DataFolder.h"

namespace sdk::native {

namespace {

constexpr const char* kDroppedEvent = "events_dropped";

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
  if (line.empty() || line.front() != '{') return false;
  const nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
  return value.is_object();
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += size_t(written);
  }
  return true;
}

// The outbox only ever as a regular file of ours: never through a link, never a FIFO (whose open or
// write would block the game), created private.
int OpenOutbox(const std::string& path, int flags, std::string& error) {
  const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "it is not a regular file";
    close(fd);
    return -1;
  }
  // Non-blocking was only for the open; a regular file never blocks anyway.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// At most the last `maxBytes` of the outbox; `skipped` says how many bytes before them were left.
std::optional<std::string> ReadTail(const std::string& path, size_t maxBytes, size_t& skipped) {
  skipped = 0;
  std::string error;
  const int fd = OpenOutbox(path, O_RDONLY, error);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> text;
  if (fstat(fd, &info) == 0) {
    const size_t size = size_t(info.st_size);
    skipped = size > maxBytes ? size - maxBytes : 0;
    text.emplace(size - skipped, '\0');
    size_t done = 0;
    while (done < text->size()) {
      const ssize_t got = pread(fd, text->data() + done, text->size() - done, off_t(skipped + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += size_t(got);
    }
    text->resize(done);
  }
  close(fd);
  return text;
}

// What a dropped note counted, so a note that is itself dropped hands its counts on.
struct NoteCounts {
  long long records = 0;
  long long bytes = 0;
};

// Adds a line that is gone to `lost`: one record, or what it counted when it was a note.
void CountLostLine(const std::string& line, NoteCounts& lost) {
  if (line.empty() || line.front() != '{') return;  // not a record: nothing the collector missed
  if (line.find(kDroppedEvent) != std::string::npos) {
    const nlohmann::json note = nlohmann::json::parse(line, nullptr, false);
    if (note.is_object() && note.value("event", "") == kDroppedEvent) {
      lost.records += note.value("param1", 0LL);
      lost.bytes += note.value("param2", 0LL);
      return;
    }
  }
  ++lost.records;
}

// The records in the first `bytes` of the outbox, which a tail read left unread: streamed line by
// line, never held whole. `rest` is the end of the line the unread part stops in.
NoteCounts CountUnread(const std::string& path, size_t bytes, const std::string& rest) {
  NoteCounts lost;
  std::string error;
  const int fd = OpenOutbox(path, O_RDONLY, error);
  if (fd < 0) return lost;
  constexpr size_t kLongestLine = 1u << 16;  // longer is no record of ours; only its start counts
  std::string line;
  std::vector<char> chunk(1u << 16);
  for (size_t at = 0; at < bytes;) {
    const ssize_t got = pread(fd, chunk.data(), std::min(chunk.size(), bytes - at), off_t(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (chunk[size_t(i)] == '\n') {
        CountLostLine(line, lost);
        line.clear();
      } else if (line.size() < kLongestLine) {
        line += chunk[size_t(i)];
      }
    }
    at += size_t(got);
  }
  close(fd);
  CountLostLine(line + rest, lost);
  return lost;
}

}  // namespace

EventsLibrary::EventsLibrary(Settings settings)
    : settings_(std::move(settings)),
      engine_(engine::Engine::Current()),
      retryInterval_(settings_.sendInterval) {
  Tidy(/*atStart=*/true, 1.0);
  if (engine_) hookId_ = engine_->AddHook(engine::FramePhase::Animation, [this] { Pump(); });
}

EventsLibrary::~EventsLibrary() {
  if (engine_ && engine::Engine::Current() == engine_) engine_->RemoveHook(hookId_);
  if (request_) AwaitBatchAtExit();
}

// A batch cancelled now goes again at the next start, though the collector may have taken it: a
// moment's wait for its answer spares most of those doubles. A collector that does not answer in
// time gets the batch again (delivery is at least once).
void EventsLibrary::AwaitBatchAtExit() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(kExitWaitSeconds);
  std::optional<engine::HttpResponse> response;
  while (!(response = engine::Http::Poll(request_)) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!response) {
    engine::Http::Cancel(request_);
    request_ = 0;
    engine::LogInfo("events: no answer to the batch in flight at exit; it is sent again at the next start");
    return;
  }
  request_ = 0;
  if (response->IsSuccess()) RemoveSentLines();
}

void EventsLibrary::Init() {
  started_ = true;
  nextSend_ = 0;
}

bool EventsLibrary::MovedAsideOrMissing() const {
  const std::string& path = settings_.outboxPath;
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return true;  // no outbox yet
  if (S_ISREG(info.st_mode)) return false;
  const std::string aside = path + ".bad";
  const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
  engine::LogWarning("events: the outbox ", path, " is not a regular file; ",
                     moved ? "moved aside to " + aside + ", a new one is started"
                           : std::string("it could not be moved aside: ") + std::strerror(errno));
  return true;
}

std::optional<EventsLibrary::OutboxContents> EventsLibrary::ReadOutbox() const {
  OutboxContents outbox;
  const auto text =
      ReadTail(settings_.outboxPath, settings_.maxOutboxBytes + settings_.maxOutboxBytes / 4, outbox.skipped);
  if (!text) return std::nullopt;
  std::vector<std::string> lines = SplitLines(*text);
  // Reading from the middle of a line: that line is one of the unread ones.
  if (outbox.skipped > 0) {
    const NoteCounts unread =
        CountUnread(settings_.outboxPath, outbox.skipped, lines.empty() ? std::string() : lines.front());
    outbox.unreadRecords = unread.records;
    outbox.unreadBytes = (long long)outbox.skipped + unread.bytes;
    if (!lines.empty()) lines.erase(lines.begin());
  }
  for (std::string& line : lines) {
    if (IsRecord(line)) {
      outbox.bytes += line.size() + 1;
      outbox.records.push_back(std::move(line));
    } else if (!line.empty()) {
      ++outbox.invalid;
    }
  }
  outbox.tornTail = !text->empty() && text->back() != '\n';
  return outbox;
}

bool EventsLibrary::OverCap(const OutboxContents& outbox) const {
  return outbox.records.size() > settings_.maxOutboxRecords || outbox.bytes > settings_.maxOutboxBytes ||
         outbox.skipped > 0;
}

// The note speaks for the dropped records as the device that made them: the newest record's.
AnalyticsRecord EventsLibrary::DroppedNote(const std::vector<std::string>& records) {
  AnalyticsRecord note;
  if (!records.empty()) {
    const nlohmann::json newest = nlohmann::json::parse(records.back(), nullptr, false);
    const auto textOf = [&](const char* key) {
      return newest.contains(key) && newest[key].is_string() ? newest[key].get<std::string>() : std::string();
    };
    note.appKey = textOf("app_key");
    note.idfa = textOf("idfa");
    note.deviceId = textOf("device_id");
    note.deviceOs = textOf("device_os");
    note.deviceName = textOf("device_name");
    note.appVersion = textOf("app_version");
  }
  note.event = kDroppedEvent;
  note.extra = "outbox cap";
  return note;
}

size_t EventsLibrary::DropOldest(OutboxContents& outbox, double keepFraction, std::string& noteLine) const {
  AnalyticsRecord note = DroppedNote(outbox.records);
  note.param1 = note.param2 = 2147483647;  // the longest the note can be, for the byte budget
  const size_t noteBytes = note.ToJson().dump().size() + 1;
  const size_t keepRecords = size_t(double(settings_.maxOutboxRecords) * keepFraction);
  const size_t keepBytes = size_t(double(settings_.maxOutboxBytes) * keepFraction);
  std::vector<std::string>& records = outbox.records;
  NoteCounts lost{outbox.unreadRecords, outbox.unreadBytes};
  size_t dropped = 0;
  // The note is one of the records kept.
  while (dropped < records.size() &&
         (records.size() - dropped + 1 > keepRecords || outbox.bytes + noteBytes > keepBytes)) {
    outbox.bytes -= records[dropped].size() + 1;
    // An earlier note that goes hands its counts on instead of being counted as a record.
    CountLostLine(records[dropped], lost);
    ++dropped;
  }
  records.erase(records.begin(), records.begin() + long(dropped));
  note.param1 = int(std::clamp<long long>(lost.records, 0, 2147483647));
  note.param2 = int(std::clamp<long long>(lost.bytes, 0, 2147483647));
  noteLine = note.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return dropped;
}

void EventsLibrary::Tidy(bool atStart, double keepFraction) {
  if (atStart && MovedAsideOrMissing()) return;
  std::optional<OutboxContents> outbox = ReadOutbox();
  if (!outbox) return;
  const bool over = OverCap(*outbox);
  if (outbox->invalid == 0 && !over && !outbox->tornTail) {
    outboxRecords_ = outbox->records.size();
    outboxBytes_ = outbox->bytes;
    return;
  }
  std::string rest;
  if (over) {
    const size_t dropped = DropOldest(*outbox, keepFraction, rest);
    engine::LogWarning(
        "events: the outbox is over its cap (", settings_.maxOutboxRecords, " records or ",
        settings_.maxOutboxBytes, " bytes); dropped the oldest ", dropped, " record(s)",
        outbox->skipped > 0 ? " and " + std::to_string(outbox->skipped) + " unread bytes" : std::string());
  }
  for (const std::string& record : outbox->records) rest += record + '\n';
  if (outbox->invalid > 0)
    engine::LogWarning("events: dropped ", outbox->invalid, " outbox line(s) that are not records");
  if (!engine::DataFolder::WriteAtomic(settings_.outboxPath, rest)) {
    engine::LogWarning("events: the outbox could not be tidied");
    return;
  }
  outboxRecords_ = outbox->records.size() + (over ? 1 : 0);
  outboxBytes_ = rest.size();
  checkedTail_ = true;
}

void EventsLibrary::TrackFull(const AnalyticsRecord& record) {
  const nlohmann::ordered_json json = record.ToJson();
  engine::trace::Write("analytics", json);
  unsaved_.push_back(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  // Records the memory queue had to let go are counted where they would have stood.
  std::string text = lostRecords_ ? LostNote(json) : std::string();
  const size_t lines = unsaved_.size() + (lostRecords_ ? 1 : 0);
  for (const std::string& line : unsaved_) text += line;
  // Trimming while a batch is in flight would move the lines it covers; it waits for the answer.
  if (!request_ && (outboxRecords_ + unsaved_.size() > settings_.maxOutboxRecords ||
                    outboxBytes_ + text.size() > settings_.maxOutboxBytes))
    Tidy(/*atStart=*/false, 0.75);
  std::string error;
  if (Append(text, lines, error)) {
    if (failing_)
      engine::LogInfo("events: the outbox takes records again; ", unsaved_.size(),
                      " record(s) kept in memory were saved",
                      lostRecords_ ? ", " + std::to_string(lostRecords_) + " were lost" : std::string());
    unsaved_.clear();
    failing_ = false;
    lostRecords_ = 0;
    return;
  }
  // One line for a run of failures, not one per record.
  if (!failing_)
    engine::LogWarning("events: the outbox ", settings_.outboxPath, " cannot be written (", error,
                       "); records wait in memory (", kMaxUnsavedRecords, " at most) until it can");
  failing_ = true;
  if (unsaved_.size() > kMaxUnsavedRecords) {
    const size_t excess = unsaved_.size() - kMaxUnsavedRecords;
    unsaved_.erase(unsaved_.begin(), unsaved_.begin() + long(excess));
    lostRecords_ += excess;
  }
}

std::string EventsLibrary::LostNote(const nlohmann::ordered_json& newest) const {
  AnalyticsRecord note = DroppedNote({newest.dump()});
  note.extra = "outbox unwritable";
  note.param1 = int(std::min<size_t>(lostRecords_, 2147483647));
  return note.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// One write of whole lines: a crash in between leaves at most the last of them torn, never an
// earlier record.
bool EventsLibrary::Append(const std::string& text, size_t lines, std::string& error) {
  const int fd = OpenOutbox(settings_.outboxPath, O_WRONLY | O_APPEND | O_CREAT, error);
  if (fd < 0) return false;
  fchmod(fd, 0600);
  std::string out = text;
  if (!checkedTail_) {
    // An earlier run that died mid-line left no newline; end that line so this record stands alone.
    struct stat info {};
    char last = '\n';
    if (fstat(fd, &info) == 0 && info.st_size > 0) {
      const int reader = open(settings_.outboxPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      if (reader >= 0) {
        if (pread(reader, &last, 1, info.st_size - 1) == 1 && last != '\n') out.insert(out.begin(), '\n');
        close(reader);
      }
    }
    checkedTail_ = true;
  }
  struct stat before {};
  const bool sized = fstat(fd, &before) == 0;
  bool ok = WriteAll(fd, out) && fdatasync(fd) == 0;
  if (!ok) {
    error = std::strerror(errno);
    // A full disk takes part of the text: cut it off, so no torn record is left for the next
    // append to run into. The records stay queued and go whole once there is room.
    if (!sized || ftruncate(fd, before.st_size) != 0) checkedTail_ = false;
  }
  ok = close(fd) == 0 && ok;
  if (!ok) {
    // Whatever the write left, the next one looks at the tail first.
    checkedTail_ = false;
    return false;
  }
  outboxRecords_ += lines;
  outboxBytes_ += out.size();
  return true;
}

std::vector<std::string> EventsLibrary::OutboxLines() const {
  std::vector<std::string> records;
  if (const auto text =
          engine::DataFolder::Read(settings_.outboxPath, 2 * settings_.maxOutboxBytes + (1u << 16)))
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
  nextSend_ = engine_->time().unscaledTime + retryInterval_;
  if (outboxRecords_ == 0) return;  // nothing to send: no need to read the file
  const auto text = engine::DataFolder::Read(settings_.outboxPath, 2 * settings_.maxOutboxBytes + (1u << 16));
  if (!text) return;
  const std::vector<std::string> lines = SplitLines(*text);
  std::string body = "[";
  size_t records = 0;
  linesInFlight_ = 0;
  invalidInFlight_ = 0;
  for (const std::string& line : lines) {
    if (records == settings_.batchSize) break;
    ++linesInFlight_;
    if (!IsRecord(line)) {  // a line a crash tore goes with the batch, unsent
      if (!line.empty()) ++invalidInFlight_;
      continue;
    }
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
  const double now = engine_->time().unscaledTime;
  if (!response->IsSuccess()) {
    // A collector that keeps failing is asked less and less often, not every few seconds.
    if (failedBatches_++ == 0)
      engine::LogInfo("events: the collector did not take the batch (",
                      response->transportOk ? "HTTP " + std::to_string(response->status)
                                            : Utils::ClipForLog(response->error),
                      "); kept for later, retrying at growing intervals up to ", settings_.maxRetryInterval,
                      " s");
    retryInterval_ = std::min(std::max(retryInterval_, 0.5) * 2, settings_.maxRetryInterval);
    nextSend_ = now + retryInterval_;
    return;
  }
  if (failedBatches_ > 0)
    engine::LogInfo("events: the collector took a batch after ", failedBatches_, " failed one(s)");
  failedBatches_ = 0;
  retryInterval_ = settings_.sendInterval;
  nextSend_ = now + retryInterval_;
  // More waiting: send the next batch at once.
  if (RemoveSentLines() > 0) nextSend_ = 0;
}

// Only this object writes the outbox, on this thread: the lines after the batch are the ones added
// while it was in flight, and they stay.
size_t EventsLibrary::RemoveSentLines() {
  const auto text = engine::DataFolder::Read(settings_.outboxPath, 2 * settings_.maxOutboxBytes + (1u << 16));
  if (!text) return 0;
  const std::vector<std::string> lines = SplitLines(*text);
  // Every kept line ends in a newline, so a torn one can never swallow the next record.
  std::string rest;
  size_t kept = 0;
  for (size_t i = linesInFlight_; i < lines.size(); ++i) {
    rest += lines[i] + '\n';
    kept += IsRecord(lines[i]);
  }
  linesInFlight_ = 0;
  if (invalidInFlight_ > 0)
    engine::LogWarning("events: dropped ", invalidInFlight_, " outbox line(s) that are not records");
  invalidInFlight_ = 0;
  if (!engine::DataFolder::WriteAtomic(settings_.outboxPath, rest)) {
    engine::LogWarning("events: sent records could not be removed from the outbox");
    return 0;
  }
  outboxRecords_ = kept;
  outboxBytes_ = rest.size();
  return kept;
}

}  // namespace sdk::native
