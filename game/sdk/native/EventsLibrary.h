// The events library behind "trackFull": every record goes to an outbox file in the data folder
// (JSON Lines, one append per record, so a crash loses at most the record being written) and to
// the trace as "analytics". With a collector address set, the outbox is posted in batches and a
// batch leaves the outbox only once the collector answered 2xx.
#pragma once

#include <cstddef>
#include <cstdint>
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
    double sendInterval = 10;  ///< seconds of application time between two batches (and retries)
    size_t batchSize = 50;     ///< records per post at most
  };

  /// Sends from the current engine's frame loop, which must outlive the library.
  explicit EventsLibrary(Settings settings);
  ~EventsLibrary() override;
  EventsLibrary(const EventsLibrary&) = delete;
  EventsLibrary& operator=(const EventsLibrary&) = delete;

  /// Starts sending: the first batch (records left by earlier runs included) goes out at once.
  void Init() override;
  void TrackFull(const AnalyticsRecord& record) override;

  /// The outbox's complete records, oldest first (a line torn by a crash is left out).
  std::vector<std::string> OutboxLines() const;
  bool sending() const { return request_ != 0; }

 private:
  void Pump();
  void StartBatch();
  void FinishBatch();
  bool Append(const std::string& line);

  Settings settings_;
  engine::Engine* engine_;
  int hookId_ = 0;
  bool started_ = false;
  bool checkedTail_ = false;
  double nextSend_ = 0;
  uint64_t request_ = 0;
  size_t linesInFlight_ = 0;  // lines of the outbox's head the batch in flight covers
};

}  // namespace sdk::native
