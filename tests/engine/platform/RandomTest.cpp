/*
 * Checks the shared generator behind the static Random calls, and the separate RandomStream
 * objects, against fixed numbers and against each other. The state of a generator carries on from
 * draw to draw, so the tests set a seed before they compare. Whole sequences are compared for
 * repeatability, and many single draws for the limits of a range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Options.h"
#include "engine/platform/Random.h"
#include "engine/platform/RandomStream.h"

namespace engine {
namespace {

// Gives 300 numbers, mixing three kinds of draw so that a kind using up a different amount of the
// sequence also upsets those after it. An int or a float fits a double exactly, so sequences can
// be compared with ==.
std::vector<double> Draws() {
  std::vector<double> values;
  for (int i = 0; i < 100; ++i) {
    values.push_back(Random::Range(0, 1000));
    values.push_back(Random::Range(-1.0f, 1.0f));
    values.push_back(Random::value());
  }
  return values;
}

// Must make the same calls in the same order as the overload above, or the two sequences could not
// match. The stream is taken by reference, so the caller's stream moves on by these draws.
std::vector<double> Draws(RandomStream& stream) {
  std::vector<double> values;
  for (int i = 0; i < 100; ++i) {
    values.push_back(stream.Range(0, 1000));
    values.push_back(stream.Range(-1.0f, 1.0f));
    values.push_back(stream.value());
  }
  return values;
}

TEST(RandomTest, ASeedGivesTheSameSequence) {
  Random::InitState(42);
  EXPECT_EQ(Random::seed(), 42u);
  const auto first = Draws();
  Random::InitState(42);
  EXPECT_EQ(Draws(), first);
  Random::InitState(43);
  EXPECT_NE(Draws(), first);
}

// Pinned so a replay recorded with a seed keeps working on every build and standard library.
TEST(RandomTest, SequenceIsPinnedForASeed) {
  Random::InitState(7);
  std::vector<int> values;
  for (int i = 0; i < 6; ++i) values.push_back(Random::Range(0, 1000));
  EXPECT_EQ(values, (std::vector<int>{994, 674, 638, 664, 664, 721}));
}

struct IntCase {
  int min, max;
  std::set<int> expected;  // every value that must come out, and nothing else
};

TEST(RandomTest, IntegerRangeExcludesMax) {
  // An empty or reversed range gives min, as with {5, 5} and {5, 2}. The last case sits at the top
  // of int, where min + 1 is already the largest value.
  const IntCase cases[] = {
      {0, 1, {0}}, {0, 3, {0, 1, 2}}, {-5, -2, {-5, -4, -3}},
      {5, 5, {5}}, {5, 2, {5}},       {INT_MAX - 1, INT_MAX, {INT_MAX - 1}},
  };
  Random::InitState(1);
  for (const IntCase& c : cases) {
    std::set<int> seen;
    // With three possible values, 300 draws practically cannot miss one, and the fixed seed makes
    // the outcome the same on every run.
    for (int i = 0; i < 300; ++i) seen.insert(Random::Range(c.min, c.max));
    EXPECT_EQ(seen, c.expected) << "Range(" << c.min << ", " << c.max << ")";
  }
  for (int i = 0; i < 1000; ++i) {
    // This range is 2^32 - 1 wide, which does not fit an int, so the width cannot be worked out in
    // int arithmetic.
    const int wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
  }
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  struct FloatCase {
    float min, max, lo, hi;
  };
  // The order of the ends does not matter: {1, 0} must stay within 0 and 1.
  const FloatCase cases[] = {
      {0, 1, 0, 1}, {-3, -1, -3, -1}, {1, 0, 0, 1}, {2, 2, 2, 2}, {-1e30f, 1e30f, -1e30f, 1e30f}};
  Random::InitState(3);
  for (const FloatCase& c : cases) {
    double sum = 0;
    for (int i = 0; i < 4000; ++i) {
      const float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      sum += v;
    }
    // The mean must lie within 5% of the width from the middle, so 0.45 to 0.55 for 0..1. For {2,
    // 2} the tolerance is 0 and the mean must be exactly 2.
    EXPECT_NEAR(sum / 4000, (double(c.lo) + c.hi) / 2, (double(c.hi) - c.lo) * 0.05)
        << c.min << ".." << c.max;
  }
  for (int i = 0; i < 4000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(RandomTest, InitFromOptionsUsesTheSeedOptionAndLogsItOnce) {
  Options::Set("seed", "1234");
  BeginLogCapture();
  Random::InitFromOptions();
  std::string log = EndLogCapture();
  // Cleared before the second call below, which then runs without a seed option and must log
  // whichever seed it took.
  Options::Clear();
  EXPECT_EQ(Random::seed(), 1234u);
  EXPECT_EQ(log, "info: random seed 1234\n");
  const int fromOption = Random::Range(0, 1 << 30);

  BeginLogCapture();
  Random::InitFromOptions();
  log = EndLogCapture();
  EXPECT_EQ(log, "info: random seed " + std::to_string(Random::seed()) + "\n");
  Random::InitState(1234);
  // Seeding by hand gives the same first draw as the option did.
  EXPECT_EQ(Random::Range(0, 1 << 30), fromOption);
}

TEST(RandomStreamTest, GivesTheSharedSequenceOfItsSeedWithoutMovingTheSharedStream) {
  Random::InitState(42);
  const auto shared = Draws();
  Random::InitState(42);
  RandomStream own(42);
  EXPECT_EQ(Draws(own), shared);
  EXPECT_EQ(Draws(), shared);  // the shared stream starts where it was, whatever the stream drew
  RandomStream copy = own;
  EXPECT_EQ(Draws(copy), Draws(own));  // a copy goes on with the same numbers
}

TEST(RandomStreamTest, NumberedStreamsOfASeedDifferAndRepeat) {
  std::set<std::vector<double>> seen;
  for (uint64_t seed : {0ull, 1ull}) {
    // Seed 0 with number 1 and seed 1 with number 0 are both here, so simply adding the two would
    // give equal streams and fail.
    for (uint64_t number : {0ull, 1ull, 2ull}) {
      RandomStream stream(seed, number), again(seed, number);
      const auto draws = Draws(stream);
      EXPECT_EQ(Draws(again), draws);
      seen.insert(draws);
    }
  }
  // The set drops equal sequences, so 2 seeds times 3 numbers leave 6 entries only if all of them
  // differ.
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace engine
