// The ad log: one decision per placement request, in the trace and in "ads-log.jsonl", naming the
// rule that decided and the figures it compared; bounded, kept across runs, and switched off whole.
#include "AdsLog.h"
#include "AdsManager.h"
#include "SdkFixture.h"
#include "Storage.h"

using sdk::AdsManager;
using sdk::Zarvek;

namespace sdktest {
namespace {

constexpr const char* kLog = "/data/ads-log.jsonl";

class AdsLogTest : public SdkTest {
 protected:
  void UseRules(const std::string& group, const std::string& adsSettings = "{}") {
    world.resources[CacheName()] =
        ConfigText(R"([{"place":"p","group":"g","status":"skip","type":"interstitial"},)"
                   R"({"place":"r","group":"free","status":"skip","type":"rewarded"}])",
                   "[" + group + R"(,{"group":"free"}])", adsSettings);
  }
  bool Ready() {
    return RunUntil([] { return AdsManager::Get().initialized; }, 5);
  }
  // The decisions traced since the test began: "placement kind shown reason" each.
  std::vector<std::string> Decisions() const {
    std::vector<std::string> found;
    for (const auto& e : engine::trace::CapturedEvents("ad_decision"))
      found.push_back(e["placement"].get<std::string>() + " " + e["kind"].get<std::string>() + " " +
                      (e["shown"].get<bool>() ? "shown" : "held") + " " + e["reason"].get<std::string>());
    return found;
  }
  std::vector<nlohmann::json> LogLines() const {
    std::vector<nlohmann::json> lines;
    const std::string& text = world.files.at(kLog);
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
      end = text.find('\n', start);
      lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    }
    return lines;
  }
};

// Every kind of request, each answered by another rule; the log holds the same lines as the trace.
TEST_F(AdsLogTest, EachRequestIsOneDecisionNamingTheRuleThatMadeIt) {
  UseRules(R"({"group":"g","skip_after_start":5})", R"({"banner_disabled":0})");
  sdk::TestNetwork::Settings ads = Quick();
  ads.loadFailures = 1;  // the first interstitial load comes back empty
  ads.loadDelay = 4;
  Start(ads);
  Zarvek::showInterstitial("p");  // asked before the core is up
  ASSERT_TRUE(Ready());
  const long long start = AdsManager::Get().startedAt;
  Zarvek::showInterstitial("p");  // inside the first seconds
  RunToTimestamp(start + 6);
  ASSERT_FALSE(AdsManager::Get().hasInterstitial());
  Zarvek::showInterstitial("p");  // past them, but the load failed
  ASSERT_TRUE(RunUntil([] { return AdsManager::Get().hasInterstitial(); }, 5));
  Zarvek::showInterstitial("p");
  ASSERT_TRUE(RunUntil([] { return Zarvek::isRewardedAvailable("r"); }, 5));
  Zarvek::showRewarded("r", [](bool) {});
  EXPECT_EQ(Decisions(), (std::vector<std::string>{
                             "p interstitial held not_loaded",
                             "p interstitial held first_minute",
                             "p interstitial held no_fill",
                             "p interstitial shown shown",
                             "r rewarded shown shown",
                         }));
  const auto first = engine::trace::CapturedEvents("ad_decision")[1];
  EXPECT_EQ(first["since_start"], 0);
  EXPECT_EQ(first["limit"], 5);
  EXPECT_EQ(first["group"], "g");
  const std::vector<nlohmann::json> lines = LogLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2]["reason"], "no_fill");
  EXPECT_EQ(lines[2]["time"], start + 6);
}

TEST_F(AdsLogTest, TheBannerWaitsForItsDelayThenForTheRatePopupOrIsDisabled) {
  UseRules(R"({"group":"g"})");
  Start();
  Zarvek::showBanner();
  RunSeconds(11);
  sdk::Storage::instance().rateAppPopupWasShowed = true;
  RunSeconds(1);
  EXPECT_EQ(Decisions(),
            (std::vector<std::string>{"banner banner held banner_delay",
                                      "banner banner held rate_us_not_seen", "banner banner shown shown"}));
  UseRules(R"({"group":"g"})", R"({"banner_disabled":1})");
  engine::trace::StartCapture();
  Start();
  RunSeconds(11);
  Zarvek::showBanner();
  EXPECT_EQ(Decisions().back(), "banner banner held disabled");
}

TEST_F(AdsLogTest, ARequestWhileTheStartUpWaitsForConsentIsHeldForIt) {
  UseRules(R"({"group":"g"})");
  sdk::TestNetwork::Settings ads = Quick();
  ads.consentApplies = sdk::ConsentApplicability::Yes;
  Start(ads);
  RunSeconds(2);
  ASSERT_FALSE(AdsManager::Get().initialized);
  EXPECT_FALSE(Zarvek::isRewardedAvailable("r"));
  EXPECT_EQ(Decisions().back(), "r rewarded held no_consent");
}

// The newest lines stay, across runs; the oldest give way.
TEST_F(AdsLogTest, TheLogKeepsItsNewestLinesAcrossRuns) {
  UseRules(R"({"group":"g","skip_after_start":1000})");
  Start();
  ASSERT_TRUE(Ready());
  for (size_t i = 0; i < sdk::AdsLog::kMaxLines; ++i) Zarvek::showInterstitial("p");
  settings.epoch = sdk::Utils::currentTimestamp() + 100;  // the next run, later
  Start();
  ASSERT_TRUE(Ready());
  Zarvek::showInterstitial("p");
  const std::vector<nlohmann::json> lines = LogLines();
  ASSERT_EQ(lines.size(), sdk::AdsLog::kMaxLines);
  EXPECT_EQ(lines.front()["reason"], "first_minute");
  EXPECT_GT(lines.back()["time"].get<long long>(), lines.front()["time"].get<long long>());
}

TEST_F(AdsLogTest, SwitchedOffNoDecisionIsTracedOrWritten) {
  UseRules(R"({"group":"g"})");
  settings.adsLog = false;
  Start();
  ASSERT_TRUE(Ready());
  Zarvek::showInterstitial("p");
  Zarvek::showBanner();
  EXPECT_TRUE(Decisions().empty());
  EXPECT_EQ(world.files.count(kLog), 0u);
}

}  // namespace
}  // namespace sdktest
