/*
 * Checks which links may be opened, what is logged and traced on the way, and how options choose
 * the platform. The fixture installs services that record links instead of opening them and
 * captures the trace, so a test calls Platform and then compares both records. An allowed link
 * reaches the services and the trace, a refused one only the trace. The fixture undoes the
 * override and the options after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Options.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::UseRecordingServices();
    trace::StartCapture();
  }
  void TearDown() override {
    trace::StopCapture();
    Platform::ClearOverride();
    Options::Clear();
  }
};

TEST_F(PlatformTest, AllowedLinksAreTracedAndHandedToTheServices) {
  // The scheme is matched without regard to case, and the link is passed on as written, capitals
  // included. The market link names this application's own id.
  const std::string links[] = {"https://example.org/page?x=1", "http://example.org", "HTTPS://Example.org/",
                               "market://details?id=" + Platform::ApplicationId()};
  for (const std::string& link : links) EXPECT_TRUE(Platform::OpenUrl(link)) << link;
  EXPECT_EQ(Platform::OpenedUrls(), std::vector<std::string>(std::begin(links), std::end(links)));
  const auto traced = trace::CapturedEvents("open_url");
  ASSERT_EQ(traced.size(), 4u);
  EXPECT_EQ(traced[3]["url"], links[3]);
}

TEST_F(PlatformTest, OtherLinksAreRefusedWithALogLineAndNeverOpened) {
  // An allowed scheme is not enough: an https link also needs both slashes and a host, and a space
  // or line break anywhere refuses it.
  const char* refused[] = {"",
                           "file:///etc/passwd",
                           "javascript:alert(1)",
                           "ftp://example.org",
                           "intent://x#Intent;end",
                           "mailto:someone@example.org",
                           "example.org/no-scheme",
                           "://example.org",
                           "https:example.org",
                           "https:///path-without-host",
                           "https://example.org/a b",
                           "https://example.org/\n--flag",
                           "market:"};
  for (const char* link : refused) {
    // Captured anew for each link, so the warning must be the first thing logged for that very
    // link.
    BeginLogCapture();
    EXPECT_FALSE(Platform::OpenUrl(link)) << link;
    const std::string log = EndLogCapture();
    EXPECT_EQ(log.rfind("warning: platform: refused to open", 0), 0u) << link << ": " << log;
  }
  EXPECT_TRUE(Platform::OpenedUrls().empty());
  // The attempt is still in the trace: QA wants to see what the game tried to open.
  EXPECT_EQ(trace::CapturedEvents("open_url").size(), std::size(refused));
}

TEST_F(PlatformTest, PlatformOptionOverridesDetection) {
  // Without the option the platform is detected, and the test expects to run on a desktop machine.
  EXPECT_EQ(Platform::kind(), PlatformKind::Desktop);
  // The mixed case of iOS shows that names are matched without regard to case.
  const std::pair<const char*, PlatformKind> cases[] = {
      {"android", PlatformKind::Android}, {"iOS", PlatformKind::Ios}, {"desktop", PlatformKind::Desktop}};
  for (const auto& [name, kind] : cases) {
    Options::Set("platform", name);
    EXPECT_TRUE(Platform::InitFromOptions());
    EXPECT_EQ(Platform::kind(), kind) << name;
    EXPECT_EQ(Platform::IsAndroid(), kind == PlatformKind::Android);
    EXPECT_EQ(Platform::IsIos(), kind == PlatformKind::Ios);
  }
  Options::Set("platform", "windows-phone");
  BeginLogCapture();
  // An unknown name is reported as a failure with an error line instead of quietly falling back to
  // detection.
  EXPECT_FALSE(Platform::InitFromOptions());
  EXPECT_NE(EndLogCapture().find("error: platform:"), std::string::npos);
}

TEST_F(PlatformTest, HeadlessRunsRecordInsteadOfOpening) {
  // Replaces the recorder with the desktop services, so that the headless option has something to
  // switch away from. Initialisation is asserted before OpenUrl because going on after a failure
  // could open a real browser.
  Platform::SetServices(std::make_unique<DesktopPlatformServices>());
  EXPECT_TRUE(Platform::OpenedUrls().empty());
  Options::Set("headless", "1");
  ASSERT_TRUE(Platform::InitFromOptions());
  EXPECT_TRUE(Platform::OpenUrl("https://example.org"));
  EXPECT_EQ(Platform::OpenedUrls(), std::vector<std::string>{"https://example.org"});
}

// Needs no fixture, since the id is read without any services or options being set up.
TEST(PlatformIdTest, ApplicationIdComesFromTheBuildConfiguration) {
  EXPECT_EQ(Platform::ApplicationId(), EXPECTED_APP_ID);
}

}  // namespace
}  // namespace engine
