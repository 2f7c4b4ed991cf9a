// The SDK's ports on the real platform: the events library's outbox and collector, the crash
// handler and its reports, the desktop device, HTTP on the network module.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "NativePortsFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/net/Http.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Options.h"
#include "native/CrashReportFolder.h"
#include "native/DesktopDevice.h"
#include "native/EventsLibrary.h"
#include "native/NetHttpClient.h"
#include "sdk/native/CrashHandler.h"
#include "support/TempFolder.h"

namespace {

using namespace nativetest;

TEST_F(NativePortsTest, RecordsGoToTheOutboxAndTheTraceInSendingOrder) {
  EventsLibrary& library = MakeLibrary(false);
  library.TrackFull(Record("first"));
  library.TrackFull(Record("second"));
  EXPECT_EQ(Events(library.OutboxLines()), (std::vector<std::string>{"first", "second"}));
  // Compares the raw text because the order of the fields counts, and parsing would lose it.
  EXPECT_EQ(library.OutboxLines()[0].find(R"({"app_key":"key","idfa":"","device_id":"")"), 0u);
  const auto traced = engine::trace::CapturedEvents("analytics");
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[1]["event"], "second");
  // Without a collector nothing is ever sent.
  library.Init();
  // 300 frames at 1/60 s are 5 s, past two send intervals of 2 s, so a send would have had time to
  // happen.
  TickFrames(300);
  EXPECT_EQ(Batches(), 0u);
  EXPECT_EQ(library.OutboxLines().size(), 2u);
}

TEST_F(NativePortsTest, ALineTornByACrashIsSkippedAndDoesNotSwallowTheNextRecord) {
  // The torn line has no newline at its end, so a plain append would join the next record to it
  // and spoil both. The file must be there before the library is made, since the library tidies it
  // at its start.
  ASSERT_TRUE(engine::DataFolder::WriteAtomic(Outbox(), R"({"event":"kept"})"
                                                        "\n"
                                                        R"({"event":"torn","app)"));
  EventsLibrary& library = MakeLibrary(true);
  library.TrackFull(Record("after"));
  EXPECT_EQ(Events(library.OutboxLines()), (std::vector<std::string>{"kept", "after"}));
  library.Init();
  ASSERT_TRUE(TickUntil([&] { return library.OutboxLines().empty(); }));
  EXPECT_EQ(batches_, (std::vector<std::vector<std::string>>{{"kept", "after"}}));
  // The file is emptied, not deleted: reading it still gives a value.
  EXPECT_EQ(*engine::DataFolder::Read(Outbox()), "");
}

TEST_F(NativePortsTest, BatchesLeaveTheOutboxOnlyAfterASuccessfulAnswer) {
  // Batches of two split the three records, so the first holds a and b while c waits.
  EventsLibrary& library = MakeLibrary(true, 2);
  for (const char* event : {"a", "b", "c"}) library.TrackFull(Record(event));
  status_ = 500;
  library.Init();
  // The batch count rises before the answer is sent, so the test also waits until the library has
  // dealt with the 500; only then does the unchanged outbox mean anything.
  ASSERT_TRUE(TickUntil([&] { return Batches() == 1 && !library.sending(); }));
  EXPECT_EQ(Events(library.OutboxLines()), (std::vector<std::string>{"a", "b", "c"}));

  // The retry waits for the interval; a record added while a batch is in flight stays.
  status_ = 200;
  // Held before the retry can go out, so that d is certain to arrive while a and b are in flight.
  Hold();
  ASSERT_TRUE(TickUntil([&] { return Batches() == 2; }));
  library.TrackFull(Record("d"));
  Release();
  ASSERT_TRUE(TickUntil([&] { return library.OutboxLines().empty(); }));
  std::lock_guard lock(mutex_);
  // The failed batch is repeated unchanged. The success then removes a and b only, which leaves c
  // and d for the third.
  EXPECT_EQ(batches_, (std::vector<std::vector<std::string>>{{"a", "b"}, {"a", "b"}, {"c", "d"}}));
}

TEST_F(NativePortsTest, HttpAnswersMapToResultsAndOtherSchemesFailAtOnce) {
  server_.Get("/config/app", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.get_param_value("v"), "text/plain");
  });
  server_.Get("/missing",
              [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
  sdk::native::NetHttpClient http(true);
  const std::string base = "http://127.0.0.1:" + std::to_string(port_);
  // The escaped & must reach the server still escaped and be decoded there; decoded earlier, it
  // would end the parameter and the body would be just "a".
  const uint64_t ok = http.Get(base + "/config/app?v=a%26b");
  const uint64_t missing = http.Get(base + "/missing");
  const uint64_t file = http.Get("file:///etc/passwd");
  // Polled without a single frame in between: the refusal has to be ready at once.
  std::optional<sdk::HttpResult> fileResult = http.Poll(file);
  ASSERT_TRUE(fileResult);
  EXPECT_FALSE(fileResult->ok);
  std::optional<sdk::HttpResult> okResult, missingResult;
  ASSERT_TRUE(TickUntil([&] {
    // Each result is kept once it arrives and that request is not polled again, as the two answers
    // may come in different rounds.
    if (!okResult) okResult = http.Poll(ok);
    if (!missingResult) missingResult = http.Poll(missing);
    return okResult && missingResult;
  }));
  EXPECT_TRUE(okResult->ok);
  EXPECT_EQ(okResult->body, "a&b");
  EXPECT_FALSE(missingResult->ok);
  EXPECT_EQ(missingResult->status, 404);
  EXPECT_EQ(missingResult->error, "HTTP status 404");
}

TEST_F(NativePortsTest, HeadlessPollsLetTheVirtualClockRunNoFasterThanTheWallClock) {
  server_.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(300ms);
    response.set_content("{}", "application/json");
  });
  sdk::native::NetHttpClient http(true);
  const double sentAt = engine_->time().unscaledTime;
  const uint64_t id = http.Get("http://127.0.0.1:" + std::to_string(port_) + "/slow");
  std::optional<sdk::HttpResult> result;
  // Six frames are 0.1 s of engine time, so the limit of 5 s allows about 50 polls. Nothing in
  // this loop sleeps; unless the polls themselves hold the clock back, those 50 would be over long
  // before the 300 ms answer.
  while (!result && engine_->time().unscaledTime - sentAt < 5) {
    TickFrames(6);  // the SDK's routines poll every 0.1 s
    result = http.Poll(id);
  }
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->ok);
  // The other bound: engine time must also have moved on during the wait. 0.25 leaves some slack
  // below the server's 0.3 s.
  EXPECT_GE(engine_->time().unscaledTime - sentAt, 0.25);
}

TEST(CrashHandlerTest, AFatalSignalLeavesAReportThatTheNextStartFindsAndRemoves) {
  const tests::TempFolder temp("crash");
  const std::string folder = temp.withSlash();
  // The child must still die of the signal itself, so the handler may write its report but not
  // swallow the signal or turn it into a normal exit.
  EXPECT_EXIT(
      {
        sdk::native::CrashHandler::Install(folder);
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  sdk::native::CrashReportFolder reports(folder);
  const auto pending = reports.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id.rfind("crash_", 0), 0u);
  EXPECT_EQ(pending[0].text.rfind("signal 11 SIGSEGV\nbacktrace:\n", 0), 0u) << pending[0].text;
  // Longer than the bare heading, so something follows the backtrace line.
  EXPECT_GT(pending[0].text.size(), std::string("signal 11 SIGSEGV\nbacktrace:\n").size());
  reports.Remove("../" + pending[0].id);  // never outside the folder
  EXPECT_EQ(reports.Pending().size(), 1u);
  reports.Remove(pending[0].id);
  EXPECT_TRUE(reports.Pending().empty());
  std::filesystem::remove_all(folder);
}

// Values for three locale variables and the language they should give; an empty string leaves that
// variable unset.
struct LocaleCase {
  const char* name;
  const char* language;
  const char* lcAll;
  const char* lang;
  const char* expected;
};
// Test lists show the case by its name.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class DesktopLanguageTest : public ::testing::TestWithParam<LocaleCase> {
 protected:
  void TearDown() override {
    // The environment belongs to the whole process, so what a case sets would otherwise reach
    // later tests.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  }
};

TEST_P(DesktopLanguageTest, SystemLanguageFollowsTheLocaleVariables) {
  // Clears what the test runner's own shell may have set. No case sets LC_MESSAGES, but a value
  // from outside could sway the result.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  if (*GetParam().language) setenv("LANGUAGE", GetParam().language, 1);
  if (*GetParam().lcAll) setenv("LC_ALL", GetParam().lcAll, 1);
  if (*GetParam().lang) setenv("LANG", GetParam().lang, 1);
  EXPECT_EQ(sdk::native::DesktopDevice("1").SystemLanguage(), GetParam().expected);
}

// Each case drops the variable that won before it, which shows the order LANGUAGE, LC_ALL, LANG.
// Of the list "fr_FR:en" only the first entry is taken, an encoding suffix such as .UTF-8 is kept,
// and the C locale counts as English.
INSTANTIATE_TEST_SUITE_P(Cases, DesktopLanguageTest,
                         ::testing::Values(LocaleCase{"LanguageListFirst", "fr_FR:en", "de_DE.UTF-8", "ru_RU",
                                                      "fr_FR"},
                                           LocaleCase{"ThenLcAll", "", "de_DE.UTF-8", "ru_RU", "de_DE.UTF-8"},
                                           LocaleCase{"ThenLang", "", "", "ru_RU.UTF-8", "ru_RU.UTF-8"},
                                           LocaleCase{"CLocaleIsEnglish", "", "", "C.UTF-8", "en"},
                                           LocaleCase{"NothingSetIsEnglish", "", "", "", "en"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DesktopDeviceTest, InstallationIdsAreRandomVersionFourAndTheAdvertisingIdIsRefused) {
  sdk::native::DesktopDevice device("2.0");
  const std::string first = device.NewInstallationId();
  EXPECT_NE(first, device.NewInstallationId());
  ASSERT_EQ(first.size(), 36u);
  // In the 8-4-4-4-12 layout the third group starts at index 14 (8+1+4+1) with the version digit,
  // and the fourth at 19 with the variant, which is one of 8, 9, a or b.
  EXPECT_EQ(first[14], '4');
  EXPECT_NE(std::string("89ab").find(first[19]), std::string::npos);
  // Refused by the return value alone: the callback must not run, not even with an empty id.
  EXPECT_FALSE(
      device.RequestAdvertisingId([](const std::string&) { FAIL() << "desktop has no advertising id"; }));
  EXPECT_EQ(device.AppVersion(), "2.0");
  engine::Options::Clear();
  EXPECT_EQ(device.OperatingSystem().rfind("Linux", 0), 0u);
}

}  // namespace
