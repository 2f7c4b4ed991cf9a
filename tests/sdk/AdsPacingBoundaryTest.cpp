// Every pacing rule at its edges: a rule of n seconds still holds at second n and frees the
// placement at n + 1, whichever moment it counts from.
#include "AdsManager.h"
#include "SdkFixture.h"

using sdk::AdsManager;
using sdk::Zarvek;

namespace sdktest {
namespace {

enum class Trigger { None, Interstitial, Rewarded };

struct Boundary {
  const char* name;
  const char* group;     // the rules of group "g", which paces placement "p"
  Trigger trigger;       // what starts the rule, at `triggerAt` seconds after the core started
  long long triggerAt;   // 0 with Trigger::None: the rule counts from the start
  long long n;           // the rule's length in seconds
  const char* reported;  // what the skip at second n reports
  const char* rule;      // and the rule the ad log names for it
  long long limit;       // the figure that rule compares against (seconds, or impressions)
};
void PrintTo(const Boundary& c, std::ostream* os) { *os << c.name; }

class PacingBoundaryTest : public SdkTest, public ::testing::WithParamInterface<Boundary> {};

TEST_P(PacingBoundaryTest, HoldsAtSecondNAndFreesAtNPlusOne) {
  const Boundary& c = GetParam();
  world.resources[CacheName()] =
      ConfigText(R"([{"place":"p","group":"g","status":"skip","type":"interstitial"}])",
                 std::string("[") + c.group + "]");
  Start();
  ASSERT_TRUE(RunUntil([] { return AdsManager::Get().initialized; }, 5));
  AdsManager& ads = AdsManager::Get();
  const long long start = ads.startedAt;
  if (c.trigger != Trigger::None) {
    RunToTimestamp(start + c.triggerAt);
    ASSERT_FALSE(ads.shouldSkipPlace("p")) << "nothing else may hold the placement when the rule starts";
    const long long now = sdk::Utils::currentTimestamp();
    (c.trigger == Trigger::Interstitial ? ads.interstitial.lastShowedAt : ads.rewarded.lastShowedAt) = now;
    ads.updateImpression("p");
  }
  const long long from = start + c.triggerAt;
  RunToTimestamp(from + c.n - 1);
  EXPECT_TRUE(ads.shouldSkipPlace("p")) << "at n - 1";
  const size_t before = world.records.size();
  RunToTimestamp(from + c.n);
  EXPECT_TRUE(ads.shouldSkipPlace("p")) << "at n";
  EXPECT_EQ(ads.pacingDecision().reason, c.rule) << "at n";
  EXPECT_EQ(ads.pacingDecision().limit, c.limit) << "the figure it compared";
  RunToTimestamp(from + c.n + 1);
  EXPECT_FALSE(ads.shouldSkipPlace("p")) << "at n + 1";
  EXPECT_EQ(ads.pacingDecision().reason, "shown") << "at n + 1";
  // The skip at n is the one reported when n - 1 was a different reason; at least it is this rule's.
  std::vector<std::string> reasons;
  for (size_t i = 0; i < before; ++i)
    if (world.records[i].event.rfind("ads_", 0) == 0) reasons.push_back(world.records[i].event);
  ASSERT_FALSE(reasons.empty());
  EXPECT_EQ(reasons.back(), c.reported);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PacingBoundaryTest,
    ::testing::Values(Boundary{"AfterStart", R"({"group":"g","skip_after_start":30})", Trigger::None, 0, 30,
                               "ads_skip_start", "first_minute", 30},
                      Boundary{"InterstitialCoolDownFromTheStart",
                               R"({"group":"g","skip_after_interstitial":30})", Trigger::None, 0, 30,
                               "ads_skip", "cooldown_after_interstitial", 30},
                      Boundary{"RewardedCoolDownFromTheStart", R"({"group":"g","skip_after_rewarded":30})",
                               Trigger::None, 0, 30, "ads_skip", "cooldown_after_reward", 30},
                      Boundary{"InterstitialCoolDownAfterAnImpression",
                               R"({"group":"g","skip_after_start":5,"skip_after_interstitial":20})",
                               Trigger::Interstitial, 40, 20, "ads_skip", "cooldown_after_interstitial", 20},
                      Boundary{"RewardedCoolDownAfterAReward",
                               R"({"group":"g","skip_after_start":5,"skip_after_rewarded":20})",
                               Trigger::Rewarded, 40, 20, "ads_skip", "cooldown_after_reward", 20},
                      Boundary{"PeriodEnd",
                               R"({"group":"g","skip_period_duration":50,"skip_period_limit":1})",
                               Trigger::Interstitial, 5, 50, "ads_skip_period", "period_limit", 1}),
    [](const auto& c) { return std::string(c.param.name); });

// Requests less than two seconds apart count as one towards a forced impression.
TEST_F(SdkTest, ForcedImpressionCountsRequestsTwoSecondsApartAndNotOneSecondApart) {
  world.resources[CacheName()] =
      ConfigText(R"([{"place":"p","group":"g","status":"skip","type":"interstitial"}])",
                 R"([{"group":"g","skip_after_interstitial":1000,"force_impression_every":2}])");
  Start();
  ASSERT_TRUE(RunUntil([] { return AdsManager::Get().initialized; }, 5));
  AdsManager& ads = AdsManager::Get();
  const long long start = ads.startedAt;
  RunToTimestamp(start + 10);
  EXPECT_TRUE(ads.shouldSkipPlace("p"));  // request 1
  RunToTimestamp(start + 11);
  EXPECT_TRUE(ads.shouldSkipPlace("p"));  // 1 s later: still request 1
  RunToTimestamp(start + 12);
  EXPECT_FALSE(ads.shouldSkipPlace("p"));  // 2 s after the last counted one: request 2
}

}  // namespace
}  // namespace sdktest
