// The events library behind "trackFull": every record goes to an outbox file in the data folder
// (JSON Lines, one append per record, so a crash loses at most the record being written) and to
// the trace as "analytics". With a collector address set, the outbox is posted in batches and a
// batch leaves the outbox only once the collector answered 2xx.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sdk/SdkPorts.h"

namespace engine {
class Engine;
}

namespace sdk::native {

class EventsLibrary final : public EventSink {
 public:
  struct Settings {
    std::string outboxPath;    ///< full path of the JSON Lines outbox
    std::string collectorUrl;  ///< where batches are posted; empty: records stay in the outbox
    double sendInterval = 10;  ///< seconds of application time between two batches
    size_t batchSize = 50;     ///< records per post at most
    /// The outbox's cap: past either figure the oldest records are dropped, down to three quarters
    /// of it, and one "events_dropped" record takes their place: param1 counts the records lost
    /// (those earlier notes counted included), param2 the bytes of an oversized outbox left by an
    /// earlier run that were never parsed (their records are in param1 all the same).
    size_t maxOutboxBytes = 1u << 20;
    size_t maxOutboxRecords = 5000;
    /// After a failed batch the wait doubles from sendInterval up to this many seconds.
    double maxRetryInterval = 300;
  };
  /// Records that could not be written wait in memory for the outbox to take them, this many at
  /// most; past it the oldest go, and one "events_dropped" record counts them.
  static constexpr size_t kMaxUnsavedRecords = 500;
  /// Wall seconds the destructor waits for the answer to a batch in flight.
  static constexpr double kExitWaitSeconds = 1;

  /// Sends from the current engine's frame loop, which must outlive the library. Tidies the outbox
  /// left by earlier runs first: a special file or link in its place is moved aside to ".bad",
  /// lines that do not parse are dropped and the cap is applied, each with one log line.
  explicit EventsLibrary(Settings settings);
  /// Waits up to kExitWaitSeconds for the answer to a batch in flight; a batch without one stays in
  /// the outbox and goes again at the next start.
  ~EventsLibrary() override;
  EventsLibrary(const EventsLibrary&) = delete;
  EventsLibrary& operator=(const EventsLibrary&) = delete;

  /// Starts sending: the first batch (records left by earlier runs included) goes out at once.
  void Init() override;
  void TrackFull(const AnalyticsRecord& record) override;

  /// The outbox's complete records, oldest first (a line torn by a crash is left out).
  std::vector<std::string> OutboxLines() const;
  bool sending() const { return request_ != 0; }
  /// Seconds until the next batch may go: sendInterval, doubled after each failed batch.
  double retryInterval() const { return retryInterval_; }

 private:
  void Pump();
  void StartBatch();
  void FinishBatch();
  /// Drops the lines of the batch the collector took from the outbox; returns the records left.
  size_t RemoveSentLines();
  void AwaitBatchAtExit();
  /// The "events_dropped" record for the records the memory queue lost.
  std::string LostNote(const nlohmann::ordered_json& newest) const;
  bool Append(const std::string& text, size_t lines, std::string& error);
  /// What the outbox holds, as far as it is read.
  struct OutboxContents {
    std::vector<std::string> records;  ///< complete records, oldest first
    size_t bytes = 0;                  ///< theirs, newlines included
    size_t invalid = 0;                ///< lines that are not records
    size_t skipped = 0;                ///< bytes before the tail that was read
    long long unreadRecords = 0;       ///< records in them, as far as they are records
    long long unreadBytes = 0;         ///< them, and the unread bytes the notes among them counted
    bool tornTail = false;             ///< the last line has no newline
  };

  /// Rewrites the outbox with its valid records, dropping the oldest when over the cap (to
  /// `keepFraction` of it). `atStart`: also moves a special file aside.
  void Tidy(bool atStart, double keepFraction);
  /// True when there is no outbox, or something that is not a regular file stood in its place and
  /// was moved aside (logged): there is nothing to tidy.
  bool MovedAsideOrMissing() const;
  /// The outbox's tail, up to a quarter over the byte cap.
  std::optional<OutboxContents> ReadOutbox() const;
  bool OverCap(const OutboxContents& outbox) const;
  /// Drops the oldest records until they and one note fit `keepFraction` of the cap; `noteLine` is
  /// the note that counts them. Returns how many records were dropped.
  size_t DropOldest(OutboxContents& outbox, double keepFraction, std::string& noteLine) const;
  static AnalyticsRecord DroppedNote(const std::vector<std::string>& records);

  Settings settings_;
  engine::Engine* engine_;
  int hookId_ = 0;
  bool started_ = false;
  bool checkedTail_ = false;
  double nextSend_ = 0;
  double retryInterval_ = 0;
  int failedBatches_ = 0;
  uint64_t request_ = 0;
  size_t linesInFlight_ = 0;  // lines of the outbox's head the batch in flight covers
  size_t invalidInFlight_ = 0;
  size_t outboxRecords_ = 0;  // what the outbox holds, kept up to date by every write
  size_t outboxBytes_ = 0;
  std::vector<std::string> unsaved_;  // lines the outbox could not take yet, oldest first
  size_t lostRecords_ = 0;            // dropped from unsaved_ during the current run of failures
  bool failing_ = false;
};

}  // namespace sdk::native
