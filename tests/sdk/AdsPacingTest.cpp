// The advertising core: the pacing rules per placement and group, the fetch routine with its
// watchdogs, and the reactions to the mediation SDK's events.
#include "AdsManager.h"
#include "SdkFixture.h"

using sdk::AdsManager;
using sdk::Zarvek;

namespace sdktest {
namespace {

enum class Act { Ask, AskUnknownPlace, Interstitial, Rewarded, Restart };

struct Step {
  long long at;  // seconds after the advertising core started
  Act act;
  bool skip = false;          // for Ask: the expected answer of shouldSkipPlace
  const char* reported = "";  // the pacing record this step reports; "" for none
  const char* rule = "";      // for Ask: the rule the ad log names for the decision
};

struct PacingCase {
  const char* name;
  const char* status;
  const char* group;  // the group's rules; the place is "p" in group "g" unless the group is named otherwise
  std::vector<Step> steps;
};
// Test lists show the case by its name.
void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }

class PacingTest : public SdkTest, public ::testing::WithParamInterface<PacingCase> {
 protected:
  void StartAds() {
    Zarvek::init(Config());
    ASSERT_TRUE(RunUntil([] { return AdsManager::Get().initialized; }, 5));
  }
  // Pacing records (and the place or group they name) reported since `from`.
  std::vector<std::string> PacingRecords(size_t from) const {
    std::vector<std::string> found;
    for (size_t i = from; i < world.records.size(); ++i)
      if (world.records[i].event.rfind("ads_", 0) == 0)
        found.push_back(world.records[i].event + ":" + world.records[i].extra);
    return found;
  }
};

TEST_P(PacingTest, Rules) {
  const PacingCase& c = GetParam();
  world.resources[CacheName()] = ConfigText(
      std::string(R"([{"place":"p","group":"g","status":")") + c.status + R"(","type":"interstitial"}])",
      std::string("[") + c.group + "]");
  Launch();
  StartAds();
  const long long start = AdsManager::Get().startedAt;
  for (const Step& step : c.steps) {
    SCOPED_TRACE("step at +" + std::to_string(step.at));
    RunToTimestamp(start + step.at);
    AdsManager& ads = AdsManager::Get();
    const size_t before = world.records.size();
    switch (step.act) {
      case Act::Ask:
        EXPECT_EQ(ads.shouldSkipPlace("p"), step.skip);
        EXPECT_EQ(ads.pacingDecision().reason, step.rule);
        break;
      case Act::AskUnknownPlace:
        EXPECT_EQ(ads.shouldSkipPlace("nowhere"), step.skip);
        EXPECT_EQ(ads.pacingDecision().reason, step.rule);
        break;
      // What the mediation SDK's "shown" and "reward" events do.
      case Act::Interstitial:
        ads.interstitial.lastShowedAt = sdk::Utils::currentTimestamp();
        ads.updateImpression("p");
        break;
      case Act::Rewarded:
        ads.rewarded.lastShowedAt = sdk::Utils::currentTimestamp();
        ads.updateImpression("p");
        break;
      case Act::Restart:
        // The next launch's clock goes on from here; only the stored state carries over.
        settings.epoch = sdk::Utils::currentTimestamp();
        Launch();
        StartAds();
        break;
    }
    const std::vector<std::string> expected =
        *step.reported ? std::vector<std::string>{step.reported} : std::vector<std::string>{};
    EXPECT_EQ(PacingRecords(before), expected);
  }
}

// Cool-downs count from the core's start as if an advertisement had just been shown, and a rule
// of n seconds still holds at exactly n: so the first free second is n + 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PacingTest,
    ::testing::Values(
        PacingCase{"StartSkipReportedOnce",
                   "skip",
                   R"({"group":"g","skip_after_start":10})",
                   {{5, Act::Ask, true, "ads_skip_start:p", "first_minute"},
                    {8, Act::Ask, true, "", "first_minute"},
                    {10, Act::Ask, true, "", "first_minute"},
                    {11, Act::Ask, false, "", "shown"}}},
        PacingCase{
            "ForcedImpressionEveryThirdRequestTwoSecondsApart",
            "skip",
            R"({"group":"g","skip_after_interstitial":1000,"force_impression_every":3})",
            {{2, Act::Ask, true, "ads_skip:p", "cooldown_after_interstitial"},
             {3, Act::Ask, true, "", "cooldown_after_interstitial"},  // 1 s after the last: the same request
             {4, Act::Ask, true, "", "cooldown_after_interstitial"},
             {6, Act::Ask, false, "ads_force_impression:p", "forced_impression"},
             {8, Act::Ask, true, "ads_skip:p", "cooldown_after_interstitial"},
             {9, Act::Interstitial},  // an impression starts the count again
             {11, Act::Ask, true, "", "cooldown_after_interstitial"},
             {13, Act::Ask, true, "", "cooldown_after_interstitial"},
             {15, Act::Ask, false, "ads_force_impression:p", "forced_impression"}}},
        PacingCase{"CoolDownAfterInterstitial",
                   "skip",
                   R"({"group":"g","skip_after_interstitial":10})",
                   {{10, Act::Ask, true, "ads_skip:p", "cooldown_after_interstitial"},
                    {11, Act::Ask, false, "", "shown"},
                    {12, Act::Interstitial},
                    {15, Act::Ask, true, "", "cooldown_after_interstitial"},
                    {22, Act::Ask, true, "", "cooldown_after_interstitial"},
                    {23, Act::Ask, false, "", "shown"}}},
        PacingCase{"CoolDownAfterRewarded",
                   "skip",
                   R"({"group":"g","skip_after_rewarded":20})",
                   {{21, Act::Ask, false, "", "shown"},
                    {22, Act::Rewarded},
                    {30, Act::Ask, true, "ads_skip:p", "cooldown_after_reward"},
                    {43, Act::Ask, false, "", "shown"}}},
        PacingCase{"PeriodLimitSurvivesARestart",
                   "skip",
                   R"({"group":"g","skip_period_duration":100,"skip_period_limit":2})",
                   {{2, Act::Interstitial},
                    {3, Act::Ask, false, "", "shown"},
                    {4, Act::Interstitial},
                    {5, Act::Ask, true, "ads_skip_period:p", "period_limit"},
                    {6, Act::Ask, true, "", "period_limit"},
                    {7, Act::Restart},
                    {9, Act::Ask, true, "ads_skip_period:p", "period_limit"},
                    {103, Act::Ask, false, "", "shown"},
                    {104, Act::Interstitial},
                    {105, Act::Ask, false, "", "shown"}}},
        PacingCase{
            "AlwaysIgnoresEveryRule",
            "always",
            R"({"group":"g","skip_after_start":1000})",
            {{1, Act::Ask, false, "", "shown"}, {2, Act::Interstitial}, {3, Act::Ask, false, "", "shown"}}},
        PacingCase{"OffReportedOnce",
                   "off",
                   R"({"group":"g"})",
                   {{1, Act::Ask, true, "ads_off:p", "disabled"}, {2, Act::Ask, true, "", "disabled"}}},
        PacingCase{"UnknownPlace",
                   "skip",
                   R"({"group":"g"})",
                   {{1, Act::AskUnknownPlace, true, "ads_place_not_found:nowhere", "disabled"},
                    {2, Act::AskUnknownPlace, true, "", "disabled"}}},
        PacingCase{
            "UnknownGroup",
            "skip",
            R"({"group":"other"})",
            {{1, Act::Ask, true, "ads_group_not_found:g", "disabled"}, {2, Act::Ask, true, "", "disabled"}}},
        PacingCase{"UnknownStatusSkips", "later", R"({"group":"g"})", {{5, Act::Ask, true, "", "disabled"}}}),
    [](const auto& test) { return std::string(test.param.name); });

class AdsFlowTest : public SdkTest {
 protected:
  // Placement "p" always shows; the watchdogs look after 5 s.
  void StartAds(sdk::TestNetwork::Settings ads = Quick()) {
    world.resources[CacheName()] =
        ConfigText(R"([{"place":"p","group":"g","status":"always","type":"interstitial"}])",
                   R"([{"group":"g"}])", R"({"watchdog_interstitial":5,"watchdog_rewarded":5})");
    Start(ads);
    ASSERT_TRUE(RunUntil([] { return AdsManager::Get().initialized; }, 5));
  }
};

TEST_F(AdsFlowTest, BothKindsAreFetchedAtStartAndReportTheirLoadTime) {
  StartAds();
  ASSERT_TRUE(
      RunUntil([] { return AdsManager::Get().hasInterstitial() && AdsManager::Get().hasRewarded(); }, 5));
  EXPECT_EQ(network().interstitialRequests(), 1);
  EXPECT_EQ(network().rewardedRequests(), 1);
  ASSERT_EQ(world.Named("interstitial_loaded").size(), 1u);
  EXPECT_GE(world.Named("interstitial_loaded")[0]->param1, 0);
  EXPECT_EQ(world.Named("rewarded_loaded").size(), 1u);
  // Nothing loaded yet at the first look: the watchdogs asked as well, but one request went out.
  EXPECT_GE(world.Named("interstitial_fetch").size(), 1u);
}

TEST_F(AdsFlowTest, InterstitialCallbackComesOnceOnDismissAndANewOneIsFetched) {
  StartAds();
  // Asked before anything loaded: refused, and the reason reported once.
  EXPECT_FALSE(Zarvek::showInterstitial("p", nullptr));
  EXPECT_FALSE(Zarvek::showInterstitial("p", nullptr));
  EXPECT_EQ(world.Named("interstitial_not_loaded").size(), 1u);
  ASSERT_TRUE(RunUntil([] { return AdsManager::Get().hasInterstitial(); }, 5));
  int closed = 0;
  EXPECT_TRUE(Zarvek::showInterstitial("p", [&] { ++closed; }));
  EXPECT_EQ(world.Named("interstitial_tag").size(), 1u);
  RunSeconds(0.5);
  EXPECT_EQ(closed, 0);  // still on screen
  ASSERT_TRUE(RunUntil([&] { return closed == 1; }, 3));
  ASSERT_TRUE(RunUntil([&] { return network().interstitialRequests() == 2; }, 3));
  RunSeconds(3);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdsFlowTest, RewardedCallbackTellsWhetherTheRewardWasEarned) {
  for (bool noReward : {false, true}) {
    SCOPED_TRACE(noReward ? "no reward" : "reward");
    sdk::TestNetwork::Settings ads = Quick();
    ads.noReward = noReward;
    StartAds(ads);
    ASSERT_TRUE(RunUntil([] { return Zarvek::isRewardedAvailable("p"); }, 5));
    std::vector<bool> results;
    Zarvek::showRewarded("p", [&](bool rewarded) { results.push_back(rewarded); });
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 3));
    RunSeconds(2);
    EXPECT_EQ(results, std::vector<bool>{!noReward});
    EXPECT_EQ(network().rewardedRequests(), 2);  // fetched again after closing
  }
}

TEST_F(AdsFlowTest, FailedLoadsAreReportedAndFetchedAgain) {
  sdk::TestNetwork::Settings ads = Quick();
  ads.loadFailures = 1;
  StartAds(ads);
  ASSERT_TRUE(RunUntil([] { return AdsManager::Get().hasInterstitial(); }, 5));
  ASSERT_EQ(world.Named("interstitial_error").size(), 1u);
  EXPECT_EQ(world.Named("interstitial_error")[0]->extra, "Load failed");
  EXPECT_EQ(network().interstitialRequests(), 2);
}

TEST_F(AdsFlowTest, WatchdogAsksAgainWhenNothingLoadedForTooLong) {
  sdk::TestNetwork::Settings ads = Quick();
  ads.loadDelay = 1000;  // a request that never comes back
  StartAds(ads);
  RunSeconds(2);
  const size_t early = world.Named("interstitial_watchdog").size();
  const int requests = network().interstitialRequests();
  EXPECT_EQ(requests, 1);
  RunSeconds(6);
  EXPECT_GT(world.Named("interstitial_watchdog").size(), early);
  EXPECT_GT(world.Named("interstitial_fetch").size(), 1u);
  EXPECT_GT(world.Named("rewarded_watchdog").size(), 0u);
}

}  // namespace
}  // namespace sdktest
