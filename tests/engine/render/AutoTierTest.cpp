// The automatic tier's rules on made-up frame times: when it steps down, when it holds, when it
// steps up, and that only a race's frames count.
#include <gtest/gtest.h>

#include "engine/render/AutoTier.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Feeds `seconds` of frames of `ms` each from `start`; returns the changes with their times.
struct Feed {
  AutoTier& tier;
  double now = 0;
  std::vector<std::pair<double, TierChange>> changes = {};
  void Frames(double seconds, double ms) {
    for (const double end = now + seconds; now < end - 1e-9; now += kFrame)
      if (auto change = tier.AddFrame(ms, now)) changes.emplace_back(now, *change);
  }
};

TEST(AutoTier, SlowFramesStepDownOneTierAtATimeAfterTwoSecondsOverBudget) {
  AutoTier tier;
  tier.StartRace();
  Feed feed{tier};
  feed.Frames(12.0, 25.0);
  ASSERT_EQ(feed.changes.size(), 2u);
  EXPECT_EQ(feed.changes[0].second.tier, GraphicsTier::Medium);
  EXPECT_DOUBLE_EQ(feed.changes[0].second.p90Ms, 25.0);
  // A second of frames before the percentile counts, then two seconds over the budget.
  EXPECT_NEAR(feed.changes[0].first, 3.0, 0.05);
  // The frames of the tier left behind do not count against the new one.
  EXPECT_NEAR(feed.changes[1].first, 6.0, 0.1);
  EXPECT_EQ(feed.changes[1].second.tier, GraphicsTier::Low);
  EXPECT_EQ(tier.tier(), GraphicsTier::Low);  // and no lower
}

TEST(AutoTier, HoldsThroughShortSpikesAndFramesWithinBudget) {
  AutoTier tier;
  tier.StartRace();
  Feed feed{tier};
  feed.Frames(3.0, 10.0);
  // A quarter of a second of slow frames every three: the 90th percentile over two seconds goes
  // over the budget for less than two.
  for (int i = 0; i < 4; ++i) {
    feed.Frames(0.25, 30.0);
    feed.Frames(2.75, 10.0);
  }
  // One frame in twelve slow: the percentile stays within the budget.
  for (int i = 0; i < 600; ++i) feed.Frames(kFrame, i % 12 == 0 ? 40.0 : 12.0);
  EXPECT_TRUE(feed.changes.empty());
  EXPECT_EQ(tier.tier(), GraphicsTier::High);
}

TEST(AutoTier, OnlyARacesFramesCountAndStepsUpComeBetweenRaces) {
  AutoTier tier;
  Feed feed{tier};
  feed.Frames(5.0, 40.0);  // the countdown and the menu: not watched
  EXPECT_TRUE(feed.changes.empty());

  tier.StartRace();
  feed.Frames(4.0, 40.0);
  ASSERT_EQ(feed.changes.size(), 1u);
  EXPECT_FALSE(tier.EndRace()) << "no step up after a race that stepped down";
  feed.Frames(5.0, 40.0);  // the finish menu
  EXPECT_EQ(feed.changes.size(), 1u);

  // A quick race at medium, but not quick enough for high: it stays.
  tier.StartRace();
  feed.Frames(20.0, 9.0);
  EXPECT_FALSE(tier.EndRace());
  // A race well within budget steps up, only now, and never past the starting tier.
  tier.StartRace();
  feed.Frames(20.0, 6.0);
  EXPECT_EQ(tier.tier(), GraphicsTier::Medium);
  const auto up = tier.EndRace();
  ASSERT_TRUE(up);
  EXPECT_EQ(up->tier, GraphicsTier::High);
  EXPECT_DOUBLE_EQ(up->p90Ms, 6.0);
  tier.StartRace();
  feed.Frames(20.0, 2.0);
  EXPECT_FALSE(tier.EndRace());
  EXPECT_EQ(tier.tier(), GraphicsTier::High);
}

TEST(AutoTier, PercentileIsTheNearestRank) {
  EXPECT_EQ(AutoTier::Percentile90({}), 0.0);
  EXPECT_EQ(AutoTier::Percentile90({5}), 5.0);
  EXPECT_EQ(AutoTier::Percentile90({10, 1, 9, 2, 8, 3, 7, 4, 6, 5}), 9.0);
  EXPECT_EQ(AutoTier::Percentile90({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 50}), 1.0);
}

}  // namespace
}  // namespace engine
