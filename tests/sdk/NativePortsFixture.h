// A fresh data folder and engine per test, and a loopback collector whose answers the test chooses
// and may hold back until it lets them go: the fixture of the SDK's native ports' tests.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/net/Http.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Options.h"
#include "native/EventsLibrary.h"
#include "support/TempFolder.h"

namespace nativetest {

using namespace std::chrono_literals;
using sdk::native::EventsLibrary;

// The app key is the same for all, so the tests tell records apart by the event name alone.
inline sdk::AnalyticsRecord Record(const std::string& event) {
  sdk::AnalyticsRecord record;
  record.appKey = "key";
  record.event = event;
  return record;
}

// Throws when the line is not JSON or has no event text, which fails the calling test.
inline std::string EventOf(const std::string& line) { return nlohmann::json::parse(line)["event"]; }

inline std::vector<std::string> Events(const std::vector<std::string>& lines) {
  std::vector<std::string> events;
  for (const std::string& line : lines) events.push_back(EventOf(line));
  return events;
}

class NativePortsTest : public ::testing::Test {
 protected:
  // The data folder and options are set before the engine is made. The port is bound before the
  // server thread starts, so port_ is known by the time a test builds its settings.
  void SetUp() override {
    engine::DataFolder::SetPath(folder_);
    engine::Options::Clear();
    engine::trace::StartCapture();
    engine_ = std::make_unique<engine::Engine>();
    // Runs on a server thread. The batch is noted before the wait, so a test can see it arrive
    // while its answer is held back. Waiting gives up the mutex, which lets Batches() and
    // Release() in, and the status is read only afterwards.
    server_.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
      std::unique_lock lock(mutex_);
      batches_.push_back(Events(ParseArray(request.body)));
      released_.wait(lock, [this] { return !holding_; });
      response.status = status_;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  // Release comes first: a handler still waiting would keep the server thread from ending, and the
  // join would hang. The library goes before the HTTP module and the engine it works on.
  void TearDown() override {
    Release();
    library_.reset();
    engine::Http::Shutdown();
    server_.stop();
    thread_.join();
    engine_.reset();
    engine::trace::StopCapture();
    engine::DataFolder::SetPath("");
  }

  // Dumping a parsed record sorts its keys, so these lines serve for reading values, not for
  // comparing with the outbox's text.
  static std::vector<std::string> ParseArray(const std::string& body) {
    std::vector<std::string> lines;
    for (const auto& record : nlohmann::json::parse(body)) lines.push_back(record.dump());
    return lines;
  }
  EventsLibrary::Settings Defaults(bool collector, size_t batchSize = 50) const {
    EventsLibrary::Settings settings;
    settings.outboxPath = Outbox();
    if (collector) settings.collectorUrl = "http://127.0.0.1:" + std::to_string(port_) + "/events";
    settings.sendInterval = 2;
    settings.batchSize = batchSize;
    return settings;
  }
  EventsLibrary& MakeLibrary(bool collector, size_t batchSize = 50) {
    return MakeLibrary(Defaults(collector, batchSize));
  }
  // The old library is destroyed before the new one opens the same outbox; a plain assignment
  // would build the new one first. The reference holds until the next MakeLibrary or reset of
  // library_.
  EventsLibrary& MakeLibrary(const EventsLibrary::Settings& settings) {
    library_.reset();
    library_ = std::make_unique<EventsLibrary>(settings);
    return *library_;
  }
  std::string Outbox() const { return folder_ + "outbox.jsonl"; }
  // Takes the mutex, which is not recursive, so a test must not call this while holding it.
  size_t Batches() {
    std::lock_guard lock(mutex_);
    return batches_.size();
  }
  // Call it before the batch can arrive; an answer already given cannot be held.
  void Hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      holding_ = false;
    }
    released_.notify_all();
  }
  // Frames (and real time, for the loopback answers) until `done`; false after 5 s of real time.
  bool TickUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    // Checked before the first frame, so a condition that already holds costs no tick.
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      engine_->Tick(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Runs without sleeping: 300 frames are 5 s of engine time but may take only a moment of real
  // time.
  void TickFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Tick(1.0 / 60);
  }

  tests::TempFolder temp_{"native"};
  std::string folder_ = temp_.withSlash();
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<EventsLibrary> library_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool holding_ = false;
  int status_ = 200;
  std::vector<std::vector<std::string>> batches_;
};

}  // namespace nativetest
